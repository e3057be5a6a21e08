#include <utility>
#include <vector>

#include "platform/private_folder.h"
#include "platform/windows_support.h"

namespace ondra::platform {
namespace {

std::wstring TemporaryFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
  std::wstring folder(buffer, length);
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

}  // namespace

Result<PrivateFolder> PrivateFolder::Create(const std::string& prefix) {
  const std::wstring base = TemporaryFolder();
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
  const std::wstring folder = Widen(path_);
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search != INVALID_HANDLE_VALUE) {
    std::vector<std::wstring> names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const auto& name : names) {
      const std::wstring path = folder + L"\\" + name;
      // A read-only file cannot be deleted until the attribute is gone.
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(path.c_str());
    }
  }
  ::RemoveDirectoryW(folder.c_str());
  path_.clear();
}

}  // namespace ondra::platform
