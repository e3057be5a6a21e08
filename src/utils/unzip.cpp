#include "utils/unzip.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "utils/file_system.h"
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
  return WithoutTrailingSeparator(path.lexically_normal().generic_string());
}

struct EntryInfo {
  std::string_view name;  // the archive's, valid while it is open
  bool folder = false;
  unsigned mode = kDefaultFileMode;
  zip_uint64_t size = 0;  // as recorded: it sizes the reads, the content may differ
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
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    info.size = stat.size;
  }
  return info;
}

// Elements splits a relative path at its separators.
void Elements(std::string_view relative, std::vector<std::string_view>& parts) {
  parts.clear();
  while (!relative.empty()) {
    const std::size_t end = std::min(relative.find('/'), relative.size());
    if (end > 0) parts.push_back(relative.substr(0, end));
    relative.remove_prefix(std::min(end + 1, relative.size()));
  }
}

// FolderChain keeps open every folder from the root down to the last one an
// entry went to. Entries in name order come folder by folder, so each folder
// is made and opened once, and an entry beside the previous one costs no
// system call to find its folder.
class FolderChain {
 public:
  explicit FolderChain(platform::Directory root) : root_(std::move(root)) {}

  Result<const platform::Directory*> Open(const std::vector<std::string_view>& parts) {
    std::size_t shared = 0;
    while (shared < parts.size() && shared < names_.size() && names_[shared] == parts[shared]) {
      ++shared;
    }
    names_.resize(shared);
    folders_.erase(folders_.begin() + static_cast<std::ptrdiff_t>(shared), folders_.end());
    for (std::size_t i = shared; i < parts.size(); ++i) {
      const platform::Directory& parent = folders_.empty() ? root_ : folders_.back();
      auto child = parent.OpenChild(std::string(parts[i]), kFolderMode);
      if (!child) return Fail(child.error());
      names_.emplace_back(parts[i]);
      folders_.push_back(std::move(*child));
    }
    return folders_.empty() ? &root_ : &folders_.back();
  }

 private:
  platform::Directory root_;
  std::vector<std::string> names_;
  std::vector<platform::Directory> folders_;  // folders_[i] is names_[0..i]
};

// Entries up to this size are read whole, and so checked, before their file
// is made, and written with one system call; a larger one is written in
// pieces of this size, and its file removed if the entry proves damaged.
constexpr std::size_t kWholeEntry = 4 << 20;

// Extractor walks the entries into one folder.
class Extractor {
 public:
  Extractor(zip_t* archive, platform::Directory root, std::string folder)
      : archive_(archive),
        folders_(std::move(root)),
        folder_(std::move(folder)),
        inside_(folder_ + "/"),
        paths_(folder_) {}

  Result<> Entry(zip_uint64_t index) {
    const EntryInfo info = DescribeEntry(archive_, index);
    const std::string& target = Target(info.name);
    log::Debug("unzipping {}", target);
    if (!target.starts_with(inside_)) return Fail(fmt::format("illegal file path: {}", target));
    Elements(std::string_view(target).substr(inside_.size()), parts_);
    if (info.folder) {
      auto made = folders_.Open(parts_);
      if (!made) return FailWrap("error creating directory", made.error());
      return {};
    }
    file_name_.assign(parts_.back());
    parts_.pop_back();
    auto parent = folders_.Open(parts_);
    if (!parent) return FailWrap("error creating directory", parent.error());
    return WriteFile(index, **parent, file_name_, info);
  }

 private:
  // Target is the entry's path below the folder, cleaned, without a
  // trailing separator. The name without its trailing separator cleans the
  // same, and one of plain elements is appended as it is.
  const std::string& Target(std::string_view name) {
    std::string_view bare = name;
    if (bare.ends_with('/')) bare.remove_suffix(1);
    if (!bare.empty() && !bare.ends_with('/')) {
      target_ = paths_.Join(bare);
      while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    } else {
      target_ = CleanPath(std::filesystem::path(folder_) / std::string(name));
    }
    return target_;
  }

  Result<> WriteFile(zip_uint64_t index, const platform::Directory& parent, const std::string& name,
                     const EntryInfo& info) {
    zip_file_t* entry = zip_fopen_index(archive_, index, 0);
    if (entry == nullptr) return FailWrap("error opening file in archive", ZipError(archive_));
    auto written = Copy(entry, parent, name, info);
    const int closed = zip_fclose(entry);
    if (!written) return written;
    if (closed != 0) return FailWrap("error closing file in archive", ZipCodeError(closed));
    return {};
  }

  // Copy reads the entry in pieces that fill the buffer; the piece that
  // ends the entry is the one whose read reaches the end, where libzip
  // checks the content against the entry's checksum.
  Result<> Copy(zip_file_t* entry, const platform::Directory& parent, const std::string& name,
                const EntryInfo& info) {
    // One byte more than the recorded size lets the read that finds the end
    // fit in the same piece.
    const std::size_t room =
        static_cast<std::size_t>(std::min<zip_uint64_t>(info.size, kWholeEntry)) + 1;
    if (buffer_.size() < room) buffer_.resize(room);
    std::optional<platform::OutputFile> target;
    for (;;) {
      std::size_t filled = 0;
      bool ended = false;
      while (filled < room) {
        const zip_int64_t count = zip_fread(entry, buffer_.data() + filled, room - filled);
        if (count < 0) return FailWrap("error copying file", Error(zip_file_strerror(entry)));
        if (count == 0) {
          ended = true;
          break;
        }
        filled += static_cast<std::size_t>(count);
      }
      if (!target) {
        auto created = parent.OpenNewFile(name, info.mode);
        if (!created) return FailWrap("error opening file", created.error());
        target = std::move(*created);
      }
      if (filled > 0) {
        auto written = target->Write(std::string_view(buffer_.data(), filled));
        if (!written) return FailWrap("error copying file", written.error());
      }
      if (ended) break;
    }
    if (auto closed = target->Close(); !closed) {
      return FailWrap("error closing file", closed.error());
    }
    return {};
  }

  zip_t* archive_;
  FolderChain folders_;
  const std::string folder_;
  const std::string inside_;  // the cleaned folder and a separator
  FolderPaths paths_;
  // Reused from entry to entry.
  std::string target_;
  std::vector<std::string_view> parts_;
  std::string file_name_;
  std::vector<char> buffer_;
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
