#include <algorithm>
#include <optional>
#include <utility>

#include "platform/files.h"
#include "platform/windows_names.h"
#include "platform/windows_support.h"

// Windows keeps no permission bits: a `mode` that leaves others out makes a
// private file or folder (this user alone); any other takes the access list
// its folder passes on.

namespace ondra::platform {
namespace {

Error FileError(std::string_view operation, std::string_view path, DWORD code) {
  return Error(fmt::format("{} {}: {}", operation, path, SystemErrorText(code)));
}

Error FileError(std::string_view operation, std::string_view path) {
  return FileError(operation, path, ::GetLastError());
}

// A name below a folder must be one entry of it: a separator, a drive or
// stream colon, a dot name, a device or a name Windows would shorten would
// reach elsewhere once joined.
bool IsOneEntry(const std::string& name) { return IsOneWindowsEntry(name); }

// A mode that gives others nothing asks for what Windows calls private: an
// access list naming this user alone. Any other mode takes the folder's.
Result<std::optional<PrivateSecurity>> SecurityFor(unsigned mode) {
  if ((mode & 077) != 0) return std::optional<PrivateSecurity>();
  auto security = PrivateSecurity::ForCurrentUser();
  if (!security) return Fail(security.error());
  return std::optional<PrivateSecurity>(std::move(*security));
}

SECURITY_ATTRIBUTES* AttributesOf(std::optional<PrivateSecurity>& security) {
  return security ? security->Attributes() : nullptr;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

void CloseQuietly(NativeHandle& handle) {
  if (handle != kNoHandle) ::CloseHandle(ToHandle(handle));
  handle = kNoHandle;
}

// MarkForDeletion has the file removed when its handle closes, so that a
// file that failed is never seen whole under its name.
void MarkForDeletion(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

// InputFile

Result<InputFile> InputFile::Open(const std::string& path) {
  HANDLE handle = ::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail(FileError("open", path));
  return InputFile(FromHandle(handle), path);
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    CloseQuietly(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
  }
  return *this;
}

InputFile::~InputFile() { CloseQuietly(handle_); }

Result<std::size_t> InputFile::Read(std::span<char> buffer) {
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  DWORD count = 0;
  if (!::ReadFile(ToHandle(handle_), buffer.data(), chunk, &count, nullptr)) {
    const DWORD code = ::GetLastError();
    // A pipe whose writer has gone has ended, as a file does.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return std::size_t{0};
    return Fail(FileError("read", path_, code));
  }
  return static_cast<std::size_t>(count);
}

Result<std::optional<std::uint64_t>> InputFile::RegularSize() const {
  const HANDLE handle = ToHandle(handle_);
  if (::GetFileType(handle) != FILE_TYPE_DISK) return std::optional<std::uint64_t>();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return Fail(FileError("stat", path_));
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::optional<std::uint64_t>();
  }
  return std::optional<std::uint64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                      info.nFileSizeLow);
}

Result<> InputFile::Close() {
  const NativeHandle handle = std::exchange(handle_, kNoHandle);
  if (handle != kNoHandle && !::CloseHandle(ToHandle(handle))) {
    return Fail(FileError("close", path_));
  }
  return {};
}

// OutputFile: name_ holds the whole path here.

void OutputFile::Discard() {
  if (handle_ == kNoHandle) return;
  MarkForDeletion(ToHandle(handle_));
  CloseQuietly(handle_);
}

Result<> OutputFile::Write(std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD count = 0;
    if (!::WriteFile(ToHandle(handle_), data.data(), chunk, &count, nullptr)) {
      const DWORD code = ::GetLastError();
      Discard();
      return Fail(FileError("write", name_, code));
    }
    data.remove_prefix(count);
  }
  return {};
}

Result<> OutputFile::Close() {
  const NativeHandle handle = std::exchange(handle_, kNoHandle);
  if (handle != kNoHandle && !::CloseHandle(ToHandle(handle))) {
    const DWORD code = ::GetLastError();
    ::DeleteFileW(Widen(name_).c_str());
    return Fail(FileError("close", name_, code));
  }
  return {};
}

// Directory: its handle is held without delete sharing, so the folder can
// be neither removed nor renamed while it is open, and a name below it
// always means an entry of this very folder.

Result<Directory> Directory::Open(const std::string& path) {
  HANDLE handle = ::CreateFileW(Widen(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail(FileError("open", path));
  OwnedHandle owned(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return Fail(FileError("open", path));
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return Fail(FileError("open", path, ERROR_DIRECTORY));
  }
  return Directory(FromHandle(owned.Release()), path);
}

Directory::Directory(Directory&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    CloseQuietly(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
  }
  return *this;
}

Directory::~Directory() { CloseQuietly(handle_); }

Result<Directory> Directory::OpenChild(const std::string& name, unsigned mode, Links links) const {
  const std::string path = Joined(path_, name);
  if (!IsOneEntry(name)) return Fail(FileError("mkdir", path, ERROR_INVALID_NAME));
  auto security = SecurityFor(mode);
  if (!security) return Fail(security.error());
  const std::wstring wide = Widen(path);
  if (!::CreateDirectoryW(wide.c_str(), AttributesOf(*security)) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return Fail(FileError("mkdir", path));
  }
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link in the folder's place as the
  // link itself, which is then refused instead of leading elsewhere.
  const DWORD follow = links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  HANDLE handle = ::CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | follow, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail(FileError("open", path));
  OwnedHandle owned(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return Fail(FileError("open", path));
  if (links == Links::Refuse && IsLink(handle)) {
    return Fail(FileError("open", path, ERROR_CANT_ACCESS_FILE));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return Fail(FileError("open", path, ERROR_DIRECTORY));
  }
  return Directory(FromHandle(owned.Release()), path);
}

Result<OutputFile> Directory::OpenNewFile(const std::string& name, unsigned mode) const {
  const std::string path = Joined(path_, name);
  if (!IsOneEntry(name)) return Fail(FileError("open", path, ERROR_INVALID_NAME));
  auto security = SecurityFor(mode);
  if (!security) return Fail(security.error());
  const std::wstring wide = Widen(path);
  // CREATE_NEW never opens an existing file nor follows a link in its
  // place; what stands there is removed (a link as the link itself) and the
  // creation tried once more.
  auto create = [&] {
    return ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, AttributesOf(*security),
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  HANDLE handle = create();
  if (handle == INVALID_HANDLE_VALUE &&
      (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)) {
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    bool removed = false;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      removed = false;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // A link to a folder is removed as a folder entry; a real folder stays
      // and is the error.
      if (!IsLink(wide)) {
        return Fail(fmt::format("open {}: it is a folder", path));
      }
      removed = ::RemoveDirectoryW(wide.c_str()) != 0;
    } else {
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
      }
      removed = ::DeleteFileW(wide.c_str()) != 0;
    }
    if (!removed) return Fail(FileError("open", path));
    handle = create();
  }
  if (handle == INVALID_HANDLE_VALUE) return Fail(FileError("open", path));
  return OutputFile(handle_, FromHandle(handle), path);
}

Result<> SetHidden(const std::string& path) {
  // The hidden attribute alone: whatever attributes the path had are
  // replaced.
  if (!::SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_HIDDEN)) {
    return Fail(FileError("set hidden", path));
  }
  return {};
}

}  // namespace ondra::platform
