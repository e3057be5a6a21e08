#include <shellapi.h>

#include "platform/startup.h"
#include "platform/windows_support.h"

namespace ondra::platform {
namespace {

// Before any other initialiser of the program (priority 101 is the first
// the compiler allows): the libraries loaded on first use (see
// cmake/dependencies_windows.cmake) come from the system folder only.
__attribute__((constructor(101))) void LoadLibrariesFromTheSystemFolderOnly() {
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Only when memory runs out: the C runtime's reading is what is left.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace ondra::platform
