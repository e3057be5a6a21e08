#include "utils/file_system.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ondra::utils {
namespace {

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
    if (std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found) {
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
    std::string content;
    char buffer[4096];
    for (;;) {
      auto count = file->Read(buffer);
      if (!count) return Fail(count.error());
      if (*count == 0) break;
      content.append(buffer, *count);
    }
    if (auto closed = file->Close(); !closed) return Fail(closed.error());
    return content;
  }

  Result<> RemoveAll(const std::string& path) override {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) return Fail(FsError("remove", path, error));
    return {};
  }

  Result<> MakeDirectory(const std::string& path) override {
    std::error_code error;
    const bool created = std::filesystem::create_directory(path, error);
    if (error) return Fail(FsError("mkdir", path, error));
    if (!created) {
      return Fail(FsError("mkdir", path, std::make_error_code(std::errc::file_exists)));
    }
    return {};
  }

  Result<> Rename(const std::string& from, const std::string& to) override {
    std::error_code error;
    std::filesystem::rename(from, to, error);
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
  return (std::filesystem::path(folder) / name).lexically_normal().string();
}

}  // namespace ondra::utils
