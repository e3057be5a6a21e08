#pragma once

// Files and folders of the project folder: reading a file in pieces, writing
// below a folder without ever following a symlink found there, and the hidden
// attribute.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::platform {

// InputFile reads one file from start to end. Closed when destroyed.
class InputFile {
 public:
  static Result<InputFile> Open(const std::string& path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Read fills at most buffer.size() bytes and gives their number; 0 means
  // the end of the file.
  Result<std::size_t> Read(std::span<char> buffer);
  Result<> Close();

 private:
  InputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// NewFile is a file being written under a temporary name in its folder. Only
// Commit gives it its real name, replacing whatever had that name, so a
// reader never finds a half-written file under the real name. Destroyed
// before Commit, it removes the temporary file.
class NewFile {
 public:
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  Result<> Write(std::string_view data);
  // Commit closes the file and renames it into place.
  Result<> Commit();

 private:
  friend class Directory;
  NewFile(int folder_fd, int fd, std::string temp_name, std::string name);
  void Discard();

  int folder_fd_ = -1;  // our own copy, independent of the Directory's
  int fd_ = -1;
  std::string temp_name_;
  std::string name_;
};

// Directory is an open folder under which names are resolved one level at a
// time, so that a symlink planted below it is refused instead of followed.
// The folder itself is taken as the caller names it.
class Directory {
 public:
  static Result<Directory> Open(const std::string& path);

  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();

  // OpenChild opens the sub-folder `name` (one path component), creating it
  // with `mode` (less the umask) when missing. Anything else in its place,
  // a symlink included, is an error.
  Result<Directory> OpenChild(const std::string& name, unsigned mode) const;

  // CreateFile starts writing the file `name` (one path component) with the
  // permission bits `mode` (less the umask).
  Result<NewFile> CreateFile(const std::string& name, unsigned mode) const;

 private:
  Directory(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;  // for error texts only
};

// SetHidden gives the path the hidden attribute alone.
Result<> SetHidden(const std::string& path);

}  // namespace ondra::platform
