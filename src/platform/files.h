#pragma once

// Files and folders of the project folder: reading a file in pieces, writing
// below a folder without ever following a symlink found there, and the hidden
// attribute. Each operation costs as few system calls as it can, since the
// project folder's hundreds of files are checked on every start.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"
#include "platform/native_handle.h"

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

  // Read fills at most buffer.size() bytes and gives their number, with one
  // system call; 0 means the end of the file. A file on disk gives fewer
  // bytes than asked for only at its end.
  Result<std::size_t> Read(std::span<char> buffer);
  Result<> Close();

  // RegularSize is the file's size when it is a regular file, and nothing
  // for anything else (a pipe, a device), whose size says nothing of what a
  // read will give.
  Result<std::optional<std::uint64_t>> RegularSize() const;

 private:
  InputFile(NativeHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  NativeHandle handle_ = kNoHandle;
  std::string path_;
};

// OutputFile is a new file being written in a folder, under its real name.
// Destroyed while open, or when a write or the close fails, it removes the
// file, so that a failed write leaves no file behind. It refers to the
// Directory that made it, which must outlive it.
class OutputFile {
 public:
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  Result<> Write(std::string_view data);
  Result<> Close();

 private:
  friend class Directory;
  OutputFile(NativeHandle folder, NativeHandle handle, std::string name)
      : folder_(folder), handle_(handle), name_(std::move(name)) {}
  void Discard();

  NativeHandle folder_ = kNoHandle;  // the Directory's, not ours to close
  NativeHandle handle_ = kNoHandle;
  // The name in the folder; on Windows, where a file is removed by its
  // path, the whole path.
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

  // How OpenChild takes a symlink in the sub-folder's place.
  enum class Links {
    Refuse,  // an error: what an archive holds must not lead outside it
    Follow,  // a folder reached through a link is a folder all the same
  };

  // OpenChild opens the sub-folder `name` (one path component), creating it
  // with `mode` (less the umask) when missing. Anything else in its place is
  // an error, and so is a symlink unless links are followed.
  Result<Directory> OpenChild(const std::string& name, unsigned mode,
                              Links links = Links::Refuse) const;

  // OpenNewFile starts writing the new file `name` (one path component) with
  // the permission bits `mode` (less the umask), from the first system call
  // on. A file or symlink of that name is removed first, never written
  // through, so the new file never shares the old one's content or mode;
  // a folder of that name is an error.
  Result<OutputFile> OpenNewFile(const std::string& name, unsigned mode) const;

 private:
  Directory(NativeHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  NativeHandle handle_ = kNoHandle;
  std::string path_;  // for error texts, and on Windows to name what is below
};

// SetHidden gives the path the hidden attribute alone (on Windows, the
// attributes it had are replaced; Linux has no such attribute).
//
// Windows keeps no permission bits: there the `mode` arguments above are
// not used, and what is made takes the access list of its folder.
Result<> SetHidden(const std::string& path);

}  // namespace ondra::platform
