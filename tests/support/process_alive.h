#pragma once

// Whether a process still runs, by its id, for tests that check a stop
// ended everything a run started. A process that has ended but not yet
// been collected (a zombie) no longer runs.

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

#include <fstream>
#include <string>

namespace ondra::testing {

inline bool ProcessRunning(long pid) {
  if (pid <= 0) return false;
#ifdef _WIN32
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return false;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
#else
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // "<pid> (<name>) <state> …": the name may hold blanks and parentheses.
  const auto close = text.rfind(") ");
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
#endif
}

// KillProcess ends a process a failed test left behind.
inline void KillProcess(long pid) {
  if (pid <= 0) return;
#ifdef _WIN32
  HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return;
  ::TerminateProcess(process, 1);
  ::CloseHandle(process);
#else
  ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

// HelperPids reads the "<tool> <helper>" line the simulator's "child"
// scenario writes; zeros until the file is there.
struct HelperPids {
  long tool = 0;
  long helper = 0;
};
inline HelperPids ReadHelperPids(const std::string& path) {
  HelperPids pids;
  std::ifstream in(path);
  in >> pids.tool >> pids.helper;
  return in ? pids : HelperPids{};
}

}  // namespace ondra::testing
