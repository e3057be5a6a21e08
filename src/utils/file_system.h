#pragma once

// The file system as the project-folder check sees it: an interface, so that
// tests can put a failing disk underneath.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::utils {

// FileReader reads one open file from start to end.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Read fills at most buffer.size() bytes and gives their number; 0 means
  // the end of the file. A file on disk gives fewer bytes than asked for
  // only at its end, so a caller that reads such files may stop there
  // without asking once more; a pipe, or the system's own files under /proc,
  // may give fewer at any time.
  virtual Result<std::size_t> Read(std::span<char> buffer) = 0;
  virtual Result<> Close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // NotExist is true only when the file system reports that the path does
  // not exist; every other answer, errors included, is false.
  virtual bool NotExist(const std::string& path) = 0;
  // NotExistError is the file system's own error when it reports that the
  // path does not exist ("stat p.json: No such file or directory"), so the
  // cause can be logged; nothing for every other answer, like NotExist.
  virtual std::optional<Error> NotExistError(const std::string& path);
  virtual Result<std::unique_ptr<FileReader>> Open(const std::string& path) = 0;
  virtual Result<std::string> ReadFile(const std::string& path) = 0;
  // RemoveAll removes the path and everything below it, never following a
  // symlink; a path that does not exist is no error.
  virtual Result<> RemoveAll(const std::string& path) = 0;
  // MakeDirectory creates one folder (permission 0777 less the umask); an
  // existing one is an error.
  virtual Result<> MakeDirectory(const std::string& path) = 0;
  // Rename moves a file or folder to a new name that is free.
  virtual Result<> Rename(const std::string& from, const std::string& to) = 0;
};

// RealFileSystem is the process's file system. It lives for the whole
// process.
FileSystem& RealFileSystem();

// JoinPath joins two paths and cleans the result, with '/' as the separator
// on every system.
std::string JoinPath(const std::string& folder, const std::string& name);

// FolderPaths joins many names under one folder, giving what JoinPath gives,
// without cleaning the folder again for each name: a name made only of plain
// elements (none empty, ".", or "..") is appended to the folder's cleaned
// form in one reused string.
class FolderPaths {
 public:
  explicit FolderPaths(const std::string& folder);
  // Join's result stays valid until the next call.
  const std::string& Join(std::string_view name);

 private:
  std::string folder_;
  std::string prefix_;  // the cleaned folder, with a separator when not empty
  std::string joined_;
};

}  // namespace ondra::utils
