#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/private_file.h"
#include "platform/windows_support.h"

namespace ondra::platform {
namespace {

struct Opened {
  std::FILE* file = nullptr;
  int code = 0;  // errno when file is null
  DWORD systemCode = 0;
};

int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

Opened Open(const std::string& path, OwnFileAccess access) {
  DWORD rights = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  int crtFlags = _O_RDONLY | _O_BINARY;
  const char* mode = "rb";
  switch (access) {
    case OwnFileAccess::Read:
      break;
    case OwnFileAccess::Append:
      // Appending rights only: every write lands at the end, whoever else
      // writes the file.
      rights = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
      disposition = OPEN_ALWAYS;
      crtFlags = _O_WRONLY | _O_APPEND | _O_BINARY;
      mode = "ab";
      break;
    case OwnFileAccess::Truncate:
      // Not TRUNCATE_EXISTING: another user's file must not lose its
      // content before it is refused.
      rights = GENERIC_WRITE | READ_CONTROL;
      disposition = OPEN_ALWAYS;
      crtFlags = _O_WRONLY | _O_BINARY;
      mode = "wb";
      break;
  }
  auto security = PrivateSecurity::ForCurrentUser();
  if (!security) return {nullptr, EACCES, ::GetLastError()};
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, never its target; it
  // is refused below. A new file gets an access list for this user alone.
  HANDLE raw =
      ::CreateFileW(Widen(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    security->Attributes(), disposition, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (raw == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A folder cannot be opened as a file at all; it is refused as what it
    // is, as on Linux.
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return {nullptr, IsLink(Widen(path)) ? ELOOP : EINVAL, 0};
    }
    return {nullptr, ErrnoOf(code), code};
  }
  OwnedHandle file(raw);
  BY_HANDLE_FILE_INFORMATION info{};
  int code = 0;
  if (!::GetFileInformationByHandle(file.Get(), &info)) {
    code = EIO;
  } else if (IsLink(file.Get())) {
    code = ELOOP;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
             ::GetFileType(file.Get()) != FILE_TYPE_DISK) {
    code = EINVAL;
  } else if (!IsOwnedByCurrentUser(file.Get())) {
    code = EPERM;
  } else if (access == OwnFileAccess::Truncate && !::SetEndOfFile(file.Get())) {
    code = EIO;
  }
  if (code != 0) return {nullptr, code, 0};
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.Get()), crtFlags);
  if (fd < 0) return {nullptr, EMFILE, 0};
  file.Release();  // the descriptor owns it now
  std::FILE* stream = ::_fdopen(fd, mode);
  if (stream == nullptr) {
    const int saved = errno;
    ::_close(fd);
    return {nullptr, saved, 0};
  }
  return {stream, 0, 0};
}

std::string Why(const Opened& opened) {
  switch (opened.code) {
    case ELOOP:
      return "it is a symbolic link";
    case EINVAL:
      return "it is not a regular file";
    case EPERM:
      return "it belongs to another user";
    default:
      break;
  }
  if (opened.systemCode != 0) return SystemErrorText(opened.systemCode);
  return std::strerror(opened.code);
}

}  // namespace

Result<std::FILE*> OpenOwnFile(const std::string& path, OwnFileAccess access) {
  Opened opened = Open(path, access);
  if (opened.file == nullptr) return Fail(fmt::format("open {}: {}", path, Why(opened)));
  return opened.file;
}

std::FILE* OpenPrivateForAppend(const std::string& path) {
  Opened opened = Open(path, OwnFileAccess::Append);
  if (opened.file == nullptr) errno = opened.code;
  return opened.file;
}

}  // namespace ondra::platform
