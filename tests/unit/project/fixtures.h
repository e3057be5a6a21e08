#pragma once

// Shared helpers of the project-folder tests: temporary folders, archives
// built in memory, and file systems that fail on request.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "utils/file_system.h"
#include "utils/tproject.h"

namespace ondra::testing {

namespace fs = std::filesystem;

// TempFolder is a fresh folder removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

struct ZipEntry {
  std::string name;
  std::string content;   // ignored for folders (names ending in "/")
  unsigned mode = 0644;  // permission bits recorded as a Unix mode
};

// MakeZip builds a zip archive in memory, entries in the order given.
std::string MakeZip(const std::vector<ZipEntry>& entries);

// MakeManifest lists the files with the SHA-256 of their content.
std::string MakeManifest(const std::vector<ZipEntry>& files);

std::string Sha256Hex(std::string_view data);
std::string ReadText(const fs::path& path);
void WriteText(const fs::path& path, std::string_view text);

// Snapshot maps every path below a folder to its content ("<folder>" for
// folders, "-> target" for symlinks).
std::map<std::string, std::string> Snapshot(const fs::path& folder);

// FixedPather answers with a fixed path, or with an error when given one.
class FixedPather : public utils::TProjectPather {
 public:
  explicit FixedPather(std::string path) : path_(std::move(path)) {}
  static FixedPather Failing(std::string message) {
    FixedPather pather("");
    pather.error_ = std::move(message);
    return pather;
  }
  Result<std::string> TProjectPath() override;

 private:
  std::string path_;
  std::string error_;
};

// FaultyFileSystem is the real file system with chosen operations failing
// ("boom") and a count of the calls that change something.
class FaultyFileSystem : public utils::FileSystem {
 public:
  bool fail_open = false;
  bool fail_read = false;
  bool fail_read_file = false;
  bool fail_remove = false;
  bool fail_make_directory = false;
  bool fail_rename = false;
  int removes = 0;
  int made_directories = 0;

  bool NotExist(const std::string& path) override;
  Result<std::unique_ptr<utils::FileReader>> Open(const std::string& path) override;
  Result<std::string> ReadFile(const std::string& path) override;
  Result<> RemoveAll(const std::string& path) override;
  Result<> MakeDirectory(const std::string& path) override;
  Result<> Rename(const std::string& from, const std::string& to) override;
};

}  // namespace ondra::testing
