#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/private_folder.h"
#include "platform/windows_support.h"

namespace ondra::platform {
namespace {

// The user's temporary folder, asked for its length first: TMP may name a
// folder longer than MAX_PATH. One the system cannot give (0), or that is
// not absolute, is an error rather than a folder made in the drive's root
// or the working folder.
Result<std::wstring> TemporaryFolder() {
  const DWORD size = ::GetTempPathW(0, nullptr);
  if (size == 0) return Fail(LastError("cannot find the temporary folder"));
  std::wstring folder(size, L'\0');
  const DWORD length = ::GetTempPathW(size, folder.data());
  if (length == 0) return Fail(LastError("cannot find the temporary folder"));
  if (length >= size) return Fail("cannot find the temporary folder: it changed while read");
  folder.resize(length);
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  const bool absolute = folder.starts_with(L"\\\\") || (folder.size() >= 3 && folder[1] == L':' &&
                                                        (folder[2] == L'\\' || folder[2] == L'/'));
  if (!absolute) {
    return Fail(
        fmt::format("cannot find the temporary folder: {} is not absolute", Narrow(folder)));
  }
  return folder;
}

std::vector<WIN32_FIND_DATAW> EntriesOf(const std::wstring& pattern) {
  std::vector<WIN32_FIND_DATAW> entries;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back(found);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

// RemoveFolder deletes the files of a folder and then the folder; a file
// that some program holds open stays, and so does its folder. True when the
// folder is gone.
bool RemoveFolder(const std::wstring& folder) {
  for (const auto& entry : EntriesOf(folder + L"\\*")) {
    const std::wstring path = folder + L"\\" + entry.cFileName;
    // A read-only file cannot be deleted until the attribute is gone.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      ::SetFileAttributesW(path.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    ::DeleteFileW(path.c_str());
  }
  return ::RemoveDirectoryW(folder.c_str()) != 0;
}

std::uint64_t TicksOf(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A kept folder is left for a program started from it (an installer in its
// own window) that goes on reading after this process has stopped waiting.
// Each later Create of the same prefix removes those of this user that are
// done with: nothing in them written within the last hour (a run filling a
// folder of its own meanwhile is left alone) and no file held open (a file
// still being read cannot be deleted, and its folder waits for next time).
void RemoveKeptFolders(const std::wstring& base, const std::wstring& prefix) {
  constexpr std::uint64_t kHour = 36'000'000'000;  // in the 100 ns of FILETIME
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  for (const auto& entry : EntriesOf(base + L"\\" + prefix + L"*")) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      continue;
    }
    const std::wstring folder = base + L"\\" + entry.cFileName;
    OwnedHandle handle(::CreateFileW(
        folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!handle.Valid() || !IsOwnedByCurrentUser(handle.Get())) continue;
    std::uint64_t newest = 0;
    const auto files = EntriesOf(folder + L"\\*");
    for (const auto& file : files) newest = std::max(newest, TicksOf(file.ftLastWriteTime));
    if (files.empty()) newest = TicksOf(entry.ftLastWriteTime);
    if (newest + kHour > TicksOf(now)) continue;
    handle.Reset();
    RemoveFolder(folder);
  }
}

}  // namespace

Result<PrivateFolder> PrivateFolder::Create(const std::string& prefix) {
  auto found = TemporaryFolder();
  if (!found) return Fail(found.error());
  const std::wstring base = std::move(*found);
  RemoveKeptFolders(base, Widen(prefix));
  auto security = PrivateSecurity::ForCurrentUser();
  if (!security) {
    return Fail(
        Wrap(fmt::format("cannot make a private folder in {}", Narrow(base)), security.error()));
  }
  // A new folder or nothing: CreateDirectoryW fails on a name that exists,
  // so a folder someone prepared is never taken. Its access list lets this
  // user alone in.
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto suffix = RandomHex(6);
    if (!suffix) return Fail(suffix.error());
    const std::wstring path = base + L"\\" + Widen(prefix + *suffix);
    if (::CreateDirectoryW(path.c_str(), security->Attributes())) {
      return PrivateFolder(Narrow(path));
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return Fail(LastError(fmt::format("cannot make a private folder in {}", Narrow(base))));
}

void PrivateFolder::Remove() {
  if (path_.empty()) return;
  RemoveFolder(Widen(path_));
  path_.clear();
}

}  // namespace ondra::platform
