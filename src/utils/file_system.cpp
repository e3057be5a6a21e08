#include "utils/file_system.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ondra::utils {
namespace {

// The program's paths are UTF-8; a path made from a plain string would be
// read in the ANSI code page on Windows, losing every letter outside it.
std::filesystem::path Utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

constexpr std::size_t kFirstRead = 64 * 1024;

Error FsError(std::string_view operation, const std::string& path, const std::error_code& code) {
  return Error(fmt::format("{} {}: {}", operation, path, code.message()));
}

class RealReader : public FileReader {
 public:
  explicit RealReader(platform::InputFile file) : file_(std::move(file)) {}
  Result<std::size_t> Read(std::span<char> buffer) override { return file_.Read(buffer); }
  Result<> Close() override { return file_.Close(); }

 private:
  platform::InputFile file_;
};

class RealFs : public FileSystem {
 public:
  bool NotExist(const std::string& path) override { return NotExistError(path).has_value(); }

  std::optional<Error> NotExistError(const std::string& path) override {
    std::error_code error;
    if (std::filesystem::status(Utf8Path(path), error).type() !=
        std::filesystem::file_type::not_found) {
      return std::nullopt;
    }
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    return FsError("stat", path, error);
  }

  Result<std::unique_ptr<FileReader>> Open(const std::string& path) override {
    auto file = platform::InputFile::Open(path);
    if (!file) return Fail(file.error());
    return std::make_unique<RealReader>(std::move(*file));
  }

  Result<std::string> ReadFile(const std::string& path) override {
    auto file = platform::InputFile::Open(path);
    if (!file) return Fail(file.error());
    auto regular = file->RegularSize();
    if (!regular) return Fail(regular.error());
    // A regular file is read in one go, into room for one byte more than its
    // size so that the same read shows where it ends. Anything else, and a
    // regular file of size 0 (what the system's own files under /proc say),
    // is read until a read gives nothing, the room doubling when full.
    const std::size_t known = regular->value_or(0);
    std::string content(known > 0 ? known + 1 : kFirstRead, '\0');
    std::size_t size = 0;
    for (;;) {
      if (size == content.size()) content.resize(content.size() * 2);
      const std::span<char> room = std::span(content).subspan(size);
      auto count = file->Read(room);
      if (!count) return Fail(count.error());
      size += *count;
      if (*count == 0 || (known > 0 && *count < room.size())) break;
    }
    content.resize(size);
    if (auto closed = file->Close(); !closed) return Fail(closed.error());
    return content;
  }

  Result<> RemoveAll(const std::string& path) override {
    std::error_code error;
    std::filesystem::remove_all(Utf8Path(path), error);
    if (error) return Fail(FsError("remove", path, error));
    return {};
  }

  Result<> MakeDirectory(const std::string& path) override {
    std::error_code error;
    const bool created = std::filesystem::create_directory(Utf8Path(path), error);
    if (error) return Fail(FsError("mkdir", path, error));
    if (!created) {
      return Fail(FsError("mkdir", path, std::make_error_code(std::errc::file_exists)));
    }
    return {};
  }

  Result<> Rename(const std::string& from, const std::string& to) override {
    std::error_code error;
    std::filesystem::rename(Utf8Path(from), Utf8Path(to), error);
    if (error) return Fail(FsError("rename", from, error));
    return {};
  }
};

}  // namespace

std::optional<Error> FileSystem::NotExistError(const std::string& path) {
  if (!NotExist(path)) return std::nullopt;
  return FsError("stat", path, std::make_error_code(std::errc::no_such_file_or_directory));
}

FileSystem& RealFileSystem() {
  static RealFs fs;
  return fs;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // With '/' on every system (Windows takes it too), so that a path made
  // here compares with another made here whichever separators went in.
  return (std::filesystem::path(folder) / name).lexically_normal().generic_string();
}

namespace {

// IsPlain tells whether cleaning would leave the relative name as it is.
bool IsPlain(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (;;) {
    const std::size_t end = std::min(name.find('/'), name.size());
    const std::string_view element = name.substr(0, end);
    if (element.empty() || element == "." || element == "..") return false;
    if (end == name.size()) return true;
    name.remove_prefix(end + 1);
  }
}

}  // namespace

FolderPaths::FolderPaths(const std::string& folder) : folder_(folder) {
  // Cleaning the folder with a plain name under it ends the result with
  // that name, and whatever comes before it is the folder's own cleaned form.
  prefix_ = JoinPath(folder_, "x");
  prefix_.pop_back();
}

const std::string& FolderPaths::Join(std::string_view name) {
  if (IsPlain(name)) {
    joined_.assign(prefix_);
    joined_.append(name);
  } else {
    joined_ = JoinPath(folder_, std::string(name));
  }
  return joined_;
}

}  // namespace ondra::utils
