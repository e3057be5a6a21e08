#include "utils/unzip.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "utils/log.h"

namespace ondra::utils {
namespace {

constexpr unsigned kFolderMode = 0777;
// Entries made without Unix modes (for example on Windows) carry none.
constexpr unsigned kDefaultFileMode = 0644;

Error ZipError(zip_t* archive) { return Error(zip_strerror(archive)); }

Error ZipCodeError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  Error result(zip_error_strerror(&error));
  zip_error_fini(&error);
  return result;
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string CleanPath(const std::filesystem::path& path) {
  return WithoutTrailingSeparator(path.lexically_normal().string());
}

std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> parts;
  for (const auto& part : std::filesystem::path(relative)) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

struct EntryInfo {
  std::string name;
  bool folder = false;
  unsigned mode = kDefaultFileMode;
};

EntryInfo DescribeEntry(zip_t* archive, zip_uint64_t index) {
  EntryInfo info;
  const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  info.name = name ? name : "";
  info.folder = !info.name.empty() && info.name.back() == '/';
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX) {
    const unsigned unix_mode = attributes >> 16;
    // Only the permission bits: set-id and sticky bits are never restored.
    info.mode = unix_mode & 0777;
    if ((unix_mode & 0170000) == 0040000) info.folder = true;
  }
  return info;
}

// Extractor walks the entries into one folder. It keeps the folder of the
// previous entry open, since entries in name order mostly share it.
class Extractor {
 public:
  Extractor(zip_t* archive, platform::Directory root, std::string folder)
      : archive_(archive), root_(std::move(root)), folder_(std::move(folder)) {}

  Result<> Entry(zip_uint64_t index) {
    const EntryInfo info = DescribeEntry(archive_, index);
    const std::string target = CleanPath(std::filesystem::path(folder_) / info.name);
    log::Debug("unzipping {}", target);
    if (!target.starts_with(folder_ + "/")) {
      return Fail(fmt::format("illegal file path: {}", target));
    }
    auto parts = Components(target.substr(folder_.size() + 1));
    if (info.folder) {
      auto made = OpenFolder(parts);
      if (!made) return FailWrap("error creating directory", made.error());
      return {};
    }
    const std::string file_name = parts.back();
    parts.pop_back();
    auto parent = OpenFolder(parts);
    if (!parent) return FailWrap("error creating directory", parent.error());
    return WriteFile(index, **parent, file_name, info.mode);
  }

 private:
  Result<const platform::Directory*> OpenFolder(const std::vector<std::string>& parts) {
    if (parts.empty()) return &root_;
    if (cached_ && cached_parts_ == parts) return &*cached_;
    std::optional<platform::Directory> current;
    for (const auto& part : parts) {
      const platform::Directory& base = current ? *current : root_;
      auto child = base.OpenChild(part, kFolderMode);
      if (!child) return Fail(child.error());
      current = std::move(*child);
    }
    cached_ = std::move(current);
    cached_parts_ = parts;
    return &*cached_;
  }

  Result<> WriteFile(zip_uint64_t index, const platform::Directory& parent, const std::string& name,
                     unsigned mode) {
    auto target = parent.CreateFile(name, mode);
    if (!target) return FailWrap("error opening file", target.error());
    zip_file_t* entry = zip_fopen_index(archive_, index, 0);
    if (entry == nullptr) return FailWrap("error opening file in archive", ZipError(archive_));
    auto copied = Copy(entry, *target);
    if (!copied) {
      zip_fclose(entry);
      return FailWrap("error copying file", copied.error());
    }
    if (auto closed = target->Commit(); !closed) {
      zip_fclose(entry);
      return FailWrap("error closing file", closed.error());
    }
    if (const int status = zip_fclose(entry); status != 0) {
      return FailWrap("error closing file in archive", ZipCodeError(status));
    }
    return {};
  }

  static Result<> Copy(zip_file_t* entry, platform::NewFile& target) {
    char buffer[1 << 16];
    for (;;) {
      const zip_int64_t count = zip_fread(entry, buffer, sizeof buffer);
      if (count < 0) return Fail(Error(zip_file_strerror(entry)));
      if (count == 0) return {};
      auto written = target.Write(std::string_view(buffer, static_cast<std::size_t>(count)));
      if (!written) return written;
    }
  }

  zip_t* archive_;
  platform::Directory root_;
  std::string folder_;
  std::optional<platform::Directory> cached_;
  std::vector<std::string> cached_parts_;
};

Result<platform::Directory> OpenRoot(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return FailWrap("error creating directory",
                    Error(fmt::format("mkdir {}: {}", folder, error.message())));
  }
  auto root = platform::Directory::Open(folder);
  if (!root) return FailWrap("error creating directory", root.error());
  return root;
}

}  // namespace

void ZipCloser::operator()(zip* archive) const { zip_discard(archive); }

Result<ZipArchive> OpenZip(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    Error cause(zip_error_strerror(&error));
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return FailWrap("error reading zip archive", cause);
  }
  zip_error_fini(&error);
  return ZipArchive(archive);
}

Result<> Unzip(std::string_view bytes, const std::string& folder) {
  auto archive = OpenZip(bytes);
  if (!archive) return Fail(archive.error());
  auto root = OpenRoot(folder);
  if (!root) return Fail(root.error());
  Extractor extractor(archive->get(), std::move(*root), CleanPath(folder));
  const zip_int64_t count = zip_get_num_entries(archive->get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (auto done = extractor.Entry(static_cast<zip_uint64_t>(i)); !done) return done;
  }
  return {};
}

}  // namespace ondra::utils
