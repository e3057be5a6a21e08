#pragma once

// A folder of this process's own for files that must not change between
// being checked and being used. It is made new, with a name no one could
// have prepared, in the folder for temporary files (TMPDIR when it names an
// absolute folder, /tmp otherwise), and only the current user may enter it
// (permission 0700): no other user can put, swap or change a file in it.
// That holds as long as no other user may rename entries of the temporary
// folder itself, as the sticky bit of /tmp ensures. On Windows the folder is
// made in the user's temporary folder with an access list for this user
// alone.

#include <string>

#include "base/error.h"

namespace ondra::platform {

class PrivateFolder {
 public:
  // Create makes the folder, its name beginning with prefix. On Windows it
  // first removes this user's folders of the same prefix that were kept
  // and are done with (see Keep).
  static Result<PrivateFolder> Create(const std::string& prefix);

  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&& other) noexcept;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  // Removes the folder with the files in it (sub-folders are not expected),
  // unless it is kept.
  ~PrivateFolder();

  // Path is absolute.
  const std::string& Path() const { return path_; }

  // Keep leaves the folder in place: for a file a program started from here
  // goes on reading after this process has stopped waiting. On Windows, the
  // one system that keeps folders, a later Create of the same prefix removes
  // it once nothing in it has been written for an hour and no program holds
  // a file of it open.
  void Keep() { kept_ = true; }

 private:
  explicit PrivateFolder(std::string path) : path_(std::move(path)) {}
  void Remove();
  std::string path_;
  bool kept_ = false;
};

}  // namespace ondra::platform
