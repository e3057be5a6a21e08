/*
 * Wraps the Win32 calls the platform layer needs, so that callers deal in UTF-8 strings, error
 * values and owned objects. Text crosses through Widen and Narrow, and system error codes become
 * messages through SystemErrorText. The process token supplies the user: its SID goes into the
 * descriptor that PrivateSecurity owns, and is compared with a file's owner in the ownership test.
 * That test and the link test gather facts from the system here and normally leave the verdict to
 * OwnerAccepted and IsNameSurrogate.
 */
#include "platform/windows_support.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/crypto.h"
#include "platform/unicode.h"
#include "platform/windows_names.h"

namespace ondra::platform {
namespace {

// The system calls below that allocate their result take it from the local heap, so a unique_ptr
// must free it with LocalFree, not delete.
struct LocalFreeDeleter {
  void operator()(void* memory) const { ::LocalFree(memory); }
};

// TokenInformation reads one class of information of this process's token.
std::vector<unsigned char> TokenInformation(TOKEN_INFORMATION_CLASS kind) {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  OwnedHandle token(raw);
  // The first call has no buffer and is expected to fail; it only reports the size needed, which
  // the second call then fills. An empty vector stands for failure at any step, and callers test
  // for it.
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), kind, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!::GetTokenInformation(token.Get(), kind, buffer.data(), size, &size)) return {};
  return buffer;
}

}  // namespace

std::wstring Widen(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

// The cast holds because wchar_t is 16 bits wide on Windows, the same as char16_t.
std::string Narrow(std::wstring_view text) {
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::string SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the function stores a pointer to its own memory, hence the address of
  // buffer cast to a string. IGNORE_INSERTS is needed because some messages contain placeholders
  // such as %1 and no arguments are given for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::unique_ptr<wchar_t, LocalFreeDeleter> owned(buffer);
  if (length == 0 || buffer == nullptr) return fmt::format("system error {}", code);
  std::string text = Narrow(std::wstring_view(buffer, length));
  // "Access is denied." with its line break becomes "access is denied" after this loop and the
  // lower-casing below.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  // The program's errors are lower-case phrases joined by colons.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

Error LastError(std::string_view context) {
  // The code is read before anything else, as the calls that format the message may overwrite it.
  const DWORD code = ::GetLastError();
  return Error(fmt::format("{}: {}", context, SystemErrorText(code)));
}

Result<PrivateSecurity> PrivateSecurity::ForCurrentUser(PrivateReaders readers) {
  // The SID is a pointer into this buffer, so the buffer must stay alive until the SID has been
  // turned into text.
  const auto user = TokenInformation(TokenUser);
  if (user.empty()) return Fail(LastError("read the current user"));
  wchar_t* sidText = nullptr;
  if (!::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid,
                                &sidText)) {
    return Fail(LastError("read the current user"));
  }
  std::unique_ptr<wchar_t, LocalFreeDeleter> ownedSid(sidText);
  // The owner is this user as well.
  const std::wstring sddl =
      L"O:" + std::wstring(sidText) + Widen(PrivateDacl(Narrow(sidText), readers));
  // From here the object owns the descriptor, so an early return frees whatever it holds.
  PrivateSecurity security;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &security.descriptor_, nullptr)) {
    return Fail(LastError("make private security"));
  }
  security.attributes_.nLength = sizeof security.attributes_;
  // The attributes only point at the descriptor and are valid as long as this object lives.
  // Handles created with them are not inherited by child processes.
  security.attributes_.lpSecurityDescriptor = security.descriptor_;
  security.attributes_.bInheritHandle = FALSE;
  return security;
}

Result<> PrivateSecurity::Apply(const std::string& path) const {
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  // The list returned lies inside descriptor_ and must not be freed on its own.
  if (!::GetSecurityDescriptorDacl(descriptor_, &present, &dacl, &defaulted) || !present) {
    return Fail(LastError(fmt::format("set the access list of {}", path)));
  }
  // The API takes the name as a non-const pointer, so it gets a mutable copy.
  std::wstring wide = Widen(path);
  // Only the access list is replaced; the owner stays as it is. The PROTECTED flag keeps the
  // folder's inheritable entries out. The error comes back as the return value, so GetLastError is
  // not used here.
  const DWORD code = ::SetNamedSecurityInfoW(
      wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
      nullptr, nullptr, dacl, nullptr);
  if (code != ERROR_SUCCESS) {
    return Fail(fmt::format("set the access list of {}: {}", path, SystemErrorText(code)));
  }
  return {};
}

// Taking the descriptor and leaving null behind means that just one of the two objects frees it.
PrivateSecurity::PrivateSecurity(PrivateSecurity&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, nullptr)), attributes_(other.attributes_) {
  attributes_.lpSecurityDescriptor = descriptor_;
}

PrivateSecurity::~PrivateSecurity() {
  if (descriptor_ != nullptr) ::LocalFree(descriptor_);
}

namespace {

bool IsOwnedByUser(HANDLE handle) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  // The owner SID points into this descriptor, which must therefore outlive both comparisons
  // below.
  std::unique_ptr<void, LocalFreeDeleter> ownedDescriptor(descriptor);
  const auto user = TokenInformation(TokenUser);
  if (!user.empty() &&
      ::EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) {
    return true;
  }
  const auto defaultOwner = TokenInformation(TokenOwner);
  return !defaultOwner.empty() &&
         ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(defaultOwner.data())->Owner);
}

// A volume that cannot tell is taken to keep owners: the stricter answer.
bool VolumeKeepsOwners(HANDLE handle) {
  DWORD flags = 0;
  if (!::GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    return true;
  }
  // The flag is set by file systems that store access lists, such as NTFS, and not by FAT.
  return (flags & FILE_PERSISTENT_ACLS) != 0;
}

}  // namespace

bool IsOwnedByCurrentUser(HANDLE handle) {
  // A file whose owner cannot be read counts as not owned by the user, so it is accepted only on a
  // volume without owners.
  return OwnerAccepted(VolumeKeepsOwners(handle), IsOwnedByUser(handle));
}

bool IsLink(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
    // Without its tag, a reparse point is taken for a link: refused.
    BY_HANDLE_FILE_INFORMATION info{};
    // If this query fails too, the answer is still true.
    return !::GetFileInformationByHandle(handle, &info) ||
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }
  return IsNameSurrogate(tag.FileAttributes, tag.ReparseTag);
}

// The search describes the entry itself and does not follow it. A path that is not found is no
// link. The tag field means something only for reparse points, which is why IsNameSurrogate checks
// the attribute as well.
bool IsLink(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  HANDLE search =
      ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  // For a reparse point the search gives its tag in dwReserved0.
  return IsNameSurrogate(found.dwFileAttributes, found.dwReserved0);
}

std::string SystemFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  // On success the length excludes the final null; if the buffer is too small, it is the size
  // needed. The check below catches both that and zero.
  const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH + 1);
  // It cannot fail on a working system; the usual place is the fallback.
  if (length == 0 || length > MAX_PATH) return "C:\\Windows\\System32";
  return Narrow(std::wstring_view(buffer, length));
}

Result<std::string> RandomHex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  if (!FillRandom(bytes)) return Fail("random source failed");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  // The high half of the byte comes first, so 0x3F gives "3f" and the text is twice count long.
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace ondra::platform
