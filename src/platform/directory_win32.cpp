#include "platform/directory.h"
#include "platform/windows_support.h"

namespace ondra::platform {
namespace {

Error DirectoryError(std::string_view operation, std::string_view path) {
  return Error(fmt::format("{} {}: {}", operation, path, SystemErrorText(::GetLastError())));
}

bool IsLink(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

EntryType TypeOf(DWORD attributes, DWORD reparseTag) {
  if (IsLink(attributes, reparseTag)) return EntryType::Symlink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryType::Directory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryType::CharDevice;
  return EntryType::Regular;
}

// The final path the system gives carries the "\\?\" prefix of long paths,
// which no user types; a network path comes as "\\?\UNC\server\share".
std::string WithoutLongPrefix(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return Narrow(L"\\\\" + path.substr(8));
  if (path.starts_with(L"\\\\?\\")) return Narrow(path.substr(4));
  return Narrow(path);
}

void ResolveLink(const std::string& path, DirectoryEntry& entry) {
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT: every link is followed.
  OwnedHandle target(::CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.Valid()) return;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(target.Get(), &info)) return;
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(target.Get(), resolved.data(),
                                             static_cast<DWORD>(resolved.size()), 0);
  if (length >= resolved.size()) {
    resolved.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(target.Get(), resolved.data(),
                                         static_cast<DWORD>(resolved.size()), 0);
  }
  if (length == 0 || length >= resolved.size()) return;
  resolved.resize(length);
  entry.linkTarget = WithoutLongPrefix(resolved);
  entry.linkTargetIsDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows keeps no permission bits; these are what the read-only attribute
// means in them, so a listing shows the same columns on both systems.
unsigned PermissionsOf(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0755;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0644;
}

}  // namespace

Result<std::vector<DirectoryEntry>> ReadDirectory(const std::string& path) {
  const std::string pattern = path.empty() ? "*" : JoinPath(path, "*");
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW(Widen(pattern).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty drive root has no entries at all, not even "." and "..".
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<DirectoryEntry>();
    return Fail(DirectoryError("open", path));
  }
  std::vector<DirectoryEntry> entries;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.infoOk = true;
    entry.type = TypeOf(found.dwFileAttributes, found.dwReserved0);
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entry.permissions = PermissionsOf(found.dwFileAttributes);
    entry.hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    if (entry.type == EntryType::Symlink) ResolveLink(JoinPath(path, name), entry);
    entries.push_back(std::move(entry));
  } while (::FindNextFileW(search, &found));
  const DWORD code = ::GetLastError();
  ::FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    ::SetLastError(code);
    return Fail(DirectoryError("read", path));
  }
  return entries;
}

Result<EntryType> PathType(const std::string& path) {
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT: a link gives its target's
  // type, and a broken one fails.
  OwnedHandle handle(::CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.Valid()) return Fail(DirectoryError("stat", path));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle.Get(), &info)) {
    if (::GetFileType(handle.Get()) == FILE_TYPE_CHAR) return EntryType::CharDevice;
    return Fail(DirectoryError("stat", path));
  }
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::Directory
                                                                 : EntryType::Regular;
}

}  // namespace ondra::platform
