#include "platform/directory.h"
#include "platform/windows_names.h"
#include "platform/windows_support.h"

#include <aclapi.h>
#include <sddl.h>

namespace ondra::platform {
namespace {

Error DirectoryError(std::string_view operation, std::string_view path) {
  return Error(fmt::format("{} {}: {}", operation, path, SystemErrorText(::GetLastError())));
}

// Only a reparse point that stands for another name is a link; a
// deduplicated or cloud file is listed as the file it is.
EntryType TypeOf(DWORD attributes, DWORD reparseTag) {
  if (IsNameSurrogate(attributes, reparseTag)) return EntryType::Symlink;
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

// Whether the access list lets anyone but the owner, the system and the
// administrators read the file: what "readable by others" means here. No
// access list at all lets everyone in.
bool OthersMayRead(PACL acl, PSID owner) {
  if (acl == nullptr) return true;
  const DWORD kReading = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
  for (DWORD index = 0; index < acl->AceCount; ++index) {
    void* entry = nullptr;
    if (!::GetAce(acl, index, &entry)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kReading) == 0) continue;
    auto* sid = reinterpret_cast<PSID>(const_cast<DWORD*>(&allowed->SidStart));
    if ((owner != nullptr && ::EqualSid(sid, owner)) || ::IsWellKnownSid(sid, WinLocalSystemSid) ||
        ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) {
      continue;
    }
    return true;
  }
  return false;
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

// Windows keeps an access list, not permission bits: the owner's bits come
// from the read-only attribute, and the group's and others' read bits are
// set when the access list lets anyone but the owner, the system and the
// administrators read. That is what a check of a private key needs.
Result<PathInfo> PathStatus(const std::string& path) {
  auto type = PathType(path);
  if (!type) return Fail(type.error());
  const std::wstring wide = Widen(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(DirectoryError("stat", path));
  PathInfo info{*type, PermissionsOf(attributes) & 0700};
  PSID owner = nullptr;
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD code = ::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                                             OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                             &owner, nullptr, &acl, nullptr, &security);
  if (code != ERROR_SUCCESS) {
    ::SetLastError(code);
    return Fail(DirectoryError("stat", path));
  }
  if (OthersMayRead(acl, owner)) info.permissions |= *type == EntryType::Directory ? 0055 : 0044;
  ::LocalFree(security);
  return info;
}

Result<std::uint64_t> AvailableBytes(const std::string& path) {
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(Widen(path).c_str(), &available, nullptr, nullptr)) {
    return Fail(DirectoryError("free space of", path));
  }
  return static_cast<std::uint64_t>(available.QuadPart);
}

}  // namespace ondra::platform
