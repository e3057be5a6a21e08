#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/windows_support.h"

namespace ondra::platform {

Result<> WritePrivateFileAtomically(const std::string& path, std::string_view content) {
  auto security = PrivateSecurity::ForCurrentUser();
  if (!security) return Fail(Wrap(fmt::format("open {}", path), security.error()));
  auto suffix = RandomHex(6);
  if (!suffix) return Fail(Wrap(fmt::format("open {}", path), suffix.error()));
  const std::wstring temporary = Widen(path + ".tmp" + *suffix);
  // CREATE_NEW never opens what is already there; the access list lets this
  // user alone in from the moment the file exists.
  OwnedHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security->Attributes(),
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return Fail(LastError(fmt::format("open {}", path)));
  bool written = true;
  while (written && !content.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
    DWORD done = 0;
    written = ::WriteFile(file.Get(), content.data(), chunk, &done, nullptr) != 0;
    content.remove_prefix(done);
  }
  // Flushed before the rename: after a crash the name holds the old file or
  // the whole new one.
  written = written && ::FlushFileBuffers(file.Get()) != 0;
  DWORD code = ::GetLastError();
  file.Reset();
  if (!written) {
    ::DeleteFileW(temporary.c_str());
    return Fail(fmt::format("write {}: {}", path, SystemErrorText(code)));
  }
  if (!::MoveFileExW(temporary.c_str(), Widen(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    code = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    return Fail(fmt::format("rename {}: {}", path, SystemErrorText(code)));
  }
  return {};
}

}  // namespace ondra::platform
