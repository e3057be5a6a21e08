#include <algorithm>
#include <array>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "platform/process.h"
#include "platform/windows_command_line.h"
#include "platform/windows_support.h"

// Windows has no signals between processes: a child runs in a job object
// with everything it starts, a stop ends the whole job with
// TerminateJobObject, and Wait then reports kExitCodeSignalBase plus the
// number of the signal that would have ended it on Linux (15 for a stop, 9
// for a forced one, 2 for a passed-on ctrl+c), so callers tell a stopped
// run the same way everywhere.

namespace ondra::platform {
namespace {

constexpr int kSignalHangUp = 1;
constexpr int kSignalInterrupt = 2;
constexpr int kSignalKill = 9;
constexpr int kSignalTerminate = 15;

int SignalOf(StopKind kind) {
  switch (kind) {
    case StopKind::Terminate:
      return kSignalTerminate;
    case StopKind::Interrupt:
      return kSignalInterrupt;
    case StopKind::HangUp:
      return kSignalHangUp;
    case StopKind::Kill:
      return kSignalKill;
  }
  return kSignalTerminate;
}

Error ErrorOf(std::string_view context, DWORD code);

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::vector<std::string> ExecutableExtensions() {
  std::string list = GetEnv("PATHEXT").value_or("");
  if (list.empty()) list = ".COM;.EXE;.BAT;.CMD";
  std::vector<std::string> extensions;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (end > start) extensions.push_back(LowerAscii(list.substr(start, end - start)));
    start = end + 1;
  }
  return extensions;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Absolute(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return Narrow(full);
}

// Candidate names the way the command interpreter tries them: the name as
// given when it already ends in an executable extension, then with each
// extension of PATHEXT.
std::optional<std::string> FindWithExtensions(const std::string& base) {
  const auto extensions = ExecutableExtensions();
  const std::string lower = LowerAscii(base);
  for (const auto& extension : extensions) {
    if (lower.ends_with(extension) && IsFile(base)) return Absolute(base);
  }
  for (const auto& extension : extensions) {
    if (IsFile(base + extension)) return Absolute(base + extension);
  }
  return std::nullopt;
}

Error ErrorOf(std::string_view context, DWORD code) {
  return Error(fmt::format("{}: {}", context, SystemErrorText(code)));
}

// MakeJob makes the job a child runs in: closing its last handle (our
// end, or Ondra's, however it ends) kills everything still in it.
Result<OwnedHandle> MakeJob() {
  OwnedHandle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.Valid()) return Fail(ErrorOf("job", ::GetLastError()));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
    return Fail(ErrorOf("job", ::GetLastError()));
  }
  return job;
}

void CloseQuietly(HANDLE& handle) {
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr) ::CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

// MakePipe gives a pipe whose ends are not inherited; the child's end is
// handed over by name in the spawn's handle list only.
Result<std::pair<HANDLE, HANDLE>> MakePipe() {
  HANDLE read = INVALID_HANDLE_VALUE;
  HANDLE write = INVALID_HANDLE_VALUE;
  if (!::CreatePipe(&read, &write, nullptr, 0)) return Fail(ErrorOf("pipe", ::GetLastError()));
  return std::pair{read, write};
}

struct SpawnOptions {
  HANDLE out = INVALID_HANDLE_VALUE;  // the null device when invalid
  HANDLE err = INVALID_HANDLE_VALUE;
  std::string workingDir;
  bool detached = false;  // no console, nothing waits for it
  HANDLE job = nullptr;   // the job the process joins before it runs
};

struct Spawned {
  HANDLE process = INVALID_HANDLE_VALUE;
  DWORD id = 0;
};

Result<Spawned> Spawn(const std::string& program, const std::vector<std::string>& args,
                      const SpawnOptions& options) {
  auto path = FindExecutable(program);
  if (!path) {
    return Fail(fmt::format("exec: \"{}\": executable file not found in %PATH%", program));
  }
  // A batch file is run through cmd.exe from the system folder, never one
  // found on PATH, with a line that cmd cannot read as commands.
  auto launch = LaunchFor(*path, args, SystemFolder());
  if (!launch) return Fail(launch.error());
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                nullptr));
  if (!nul.Valid()) return Fail(ErrorOf("open NUL", ::GetLastError()));
  const HANDLE out = options.out != INVALID_HANDLE_VALUE ? options.out : nul.Get();
  const HANDLE err = options.err != INVALID_HANDLE_VALUE ? options.err : nul.Get();

  // Only the handles named here reach the child, even when other threads
  // start children at the same time with handles of their own.
  std::vector<HANDLE> inherited = {nul.Get()};
  for (HANDLE handle : {out, err}) {
    if (std::find(inherited.begin(), inherited.end(), handle) == inherited.end()) {
      inherited.push_back(handle);
    }
  }
  for (HANDLE handle : inherited) {
    ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  auto uninherit = [&] {
    for (HANDLE handle : inherited) ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  };
  SIZE_T listSize = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<unsigned char> listMemory(listSize);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
  if (!::InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
    uninherit();
    return Fail(ErrorOf("spawn", ::GetLastError()));
  }
  const bool listed =
      ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                  inherited.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nul.Get();
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  startup.lpAttributeList = list;

  std::wstring commandLine = Widen(launch->commandLine);
  const std::wstring application = Widen(launch->application);
  const std::wstring folder = Widen(options.workingDir);
  // Children of their own process group, away from the console's ctrl+c;
  // those whose output is read get no window of their own.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT |
                CREATE_NEW_PROCESS_GROUP | (options.detached ? DETACHED_PROCESS : CREATE_NO_WINDOW);
  if (options.job != nullptr) flags |= CREATE_SUSPENDED;
  PROCESS_INFORMATION info{};
  const BOOL created =
      listed && ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 flags, nullptr, folder.empty() ? nullptr : folder.c_str(),
                                 &startup.StartupInfo, &info);
  const DWORD code = ::GetLastError();
  ::DeleteProcThreadAttributeList(list);
  uninherit();
  if (!created) return Fail(ErrorOf(fmt::format("fork/exec {}", *path), code));
  if (options.job != nullptr) {
    if (!::AssignProcessToJobObject(options.job, info.hProcess)) {
      const DWORD assignCode = ::GetLastError();
      ::TerminateProcess(info.hProcess, kExitCodeSignalBase + kSignalKill);
      ::CloseHandle(info.hThread);
      ::CloseHandle(info.hProcess);
      return Fail(ErrorOf("job", assignCode));
    }
    ::ResumeThread(info.hThread);
  }
  ::CloseHandle(info.hThread);
  return Spawned{info.hProcess, info.dwProcessId};
}

Result<int> ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code)) return Fail(ErrorOf("wait", ::GetLastError()));
  return static_cast<int>(code);
}

std::size_t ReadPipe(HANDLE pipe, std::span<char> buffer) {
  if (pipe == INVALID_HANDLE_VALUE) return 0;
  DWORD count = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  // A pipe whose writers have all gone fails with ERROR_BROKEN_PIPE: its end.
  if (!::ReadFile(pipe, buffer.data(), chunk, &count, nullptr)) return 0;
  return count;
}

}  // namespace

struct ChildProcess::State {
  HANDLE outRead = INVALID_HANDLE_VALUE, outWrite = INVALID_HANDLE_VALUE;
  HANDLE errRead = INVALID_HANDLE_VALUE, errWrite = INVALID_HANDLE_VALUE;
  std::optional<Error> pipeError;
  // Guards the rest between Start, Read, Wait and Stop. The process handle
  // stays open until destruction, so it never names another process; the
  // job holds the process and everything it starts.
  std::mutex mutex;
  std::condition_variable changed;
  HANDLE process = INVALID_HANDLE_VALUE;
  OwnedHandle job;
  bool reaped = false;
  bool stoppedBeforeStart = false;
  bool ended[2] = {false, false};

  bool StreamsEnded() const { return ended[0] && ended[1]; }
  void EndJob(int signal) const {
    if (job.Valid())
      ::TerminateJobObject(job.Get(), static_cast<UINT>(kExitCodeSignalBase + signal));
  }
};

std::optional<std::string> FindExecutable(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find_first_of("/\\:") != std::string::npos) return FindWithExtensions(name);
  std::string dirs = GetEnv("PATH").value_or("");
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(';', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      if (auto found = FindWithExtensions(dir + "\\" + name)) return found;
    }
    start = end + 1;
  }
  return std::nullopt;
}

ChildProcess::ChildProcess(std::string program, std::vector<std::string> args,
                           std::string workingDir)
    : program_(std::move(program)),
      args_(std::move(args)),
      workingDir_(std::move(workingDir)),
      state_(std::make_shared<State>()) {
  auto out = MakePipe();
  if (!out) {
    state_->pipeError = out.error();
    return;
  }
  state_->outRead = out->first;
  state_->outWrite = out->second;
  auto err = MakePipe();
  if (!err) {
    state_->pipeError = err.error();
    return;
  }
  state_->errRead = err->first;
  state_->errWrite = err->second;
}

ChildProcess::~ChildProcess() {
  // Closing the job kills whatever is still in it.
  state_->job.Reset();
  CloseQuietly(state_->outRead);
  CloseQuietly(state_->outWrite);
  CloseQuietly(state_->errRead);
  CloseQuietly(state_->errWrite);
  CloseQuietly(state_->process);
}

Result<> ChildProcess::Start() {
  std::lock_guard lock(state_->mutex);
  SpawnOptions options;
  options.out = state_->outWrite;
  options.err = state_->errWrite;
  options.workingDir = workingDir_;
  Result<Spawned> spawned = Fail(Error());
  if (state_->pipeError) {
    spawned = Fail(*state_->pipeError);
  } else if (state_->stoppedBeforeStart) {
    spawned = Fail("stopped before it started");
  } else if (auto job = MakeJob(); !job) {
    spawned = Fail(job.error());
  } else {
    state_->job = std::move(*job);
    options.job = state_->job.Get();
    spawned = Spawn(program_, args_, options);
  }
  CloseQuietly(state_->outWrite);
  CloseQuietly(state_->errWrite);
  if (!spawned) return Fail(spawned.error());
  state_->process = spawned->process;
  return {};
}

std::size_t ChildProcess::Read(Pipe pipe, std::span<char> buffer) {
  const int index = pipe == Pipe::Out ? 0 : 1;
  const std::size_t count = ReadPipe(index == 0 ? state_->outRead : state_->errRead, buffer);
  if (count == 0) {
    std::lock_guard lock(state_->mutex);
    state_->ended[index] = true;
    state_->changed.notify_all();
  }
  return count;
}

Result<int> ChildProcess::Wait() {
  HANDLE process = INVALID_HANDLE_VALUE;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->process == INVALID_HANDLE_VALUE) return Fail("process never started");
    if (state_->reaped) return Fail("wait: process already waited for");
    process = state_->process;
  }
  if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) {
    return Fail(ErrorOf("wait", ::GetLastError()));
  }
  std::unique_lock lock(state_->mutex);
  State& state = *state_;
  // Streams still open are held by what the program left in its job; once
  // the job is ended every writer is gone and they end. What it left
  // behind is ended either way, as closing the job would.
  state.changed.wait_for(lock, kStreamGrace, [&state] { return state.StreamsEnded(); });
  state.EndJob(kSignalTerminate);
  state.reaped = true;
  return ExitCodeOf(process);
}

void ChildProcess::Stop(StopKind kind) {
  std::lock_guard lock(state_->mutex);
  if (state_->process == INVALID_HANDLE_VALUE) state_->stoppedBeforeStart = true;
  if (state_->process == INVALID_HANDLE_VALUE || state_->reaped) return;
  // A windowless child has no console to receive a ctrl+break: every stop
  // ends the job at once.
  state_->EndJob(SignalOf(kind));
}

std::string SignalName(int signal) {
  // The Linux numbers, which exit codes above kExitCodeSignalBase carry.
  static constexpr std::array<std::pair<int, const char*>, 8> kNames = {{
      {1, "SIGHUP"},
      {2, "SIGINT"},
      {3, "SIGQUIT"},
      {4, "SIGILL"},
      {6, "SIGABRT"},
      {9, "SIGKILL"},
      {11, "SIGSEGV"},
      {15, "SIGTERM"},
  }};
  for (const auto& [number, name] : kNames) {
    if (number == signal) return name;
  }
  return {};
}

Result<Captured> RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto out = MakePipe();
  if (!out) return Fail(out.error());
  auto err = MakePipe();
  if (!err) {
    ::CloseHandle(out->first);
    ::CloseHandle(out->second);
    return Fail(err.error());
  }
  // The job holds the program and everything it starts, so that a program
  // that overstays is ended with all of them.
  OwnedHandle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.Valid()) {
    for (HANDLE handle : {out->first, out->second, err->first, err->second}) ::CloseHandle(handle);
    return Fail(ErrorOf("job", ::GetLastError()));
  }
  SpawnOptions options;
  options.out = out->second;
  options.err = err->second;
  options.job = job.Get();
  auto spawned = Spawn(program, args, options);
  ::CloseHandle(out->second);
  ::CloseHandle(err->second);
  OwnedHandle outRead(out->first);
  OwnedHandle errRead(err->first);
  if (!spawned) return Fail(spawned.error());
  OwnedHandle process(spawned->process);

  // One reader per stream; both streams are read until they end, standard
  // error is dropped.
  struct Readers {
    std::mutex mutex;
    std::condition_variable changed;
    int open = 2;
    std::string output;
  } readers;
  auto read = [&readers](HANDLE pipe, bool keep) {
    char buffer[4096];
    while (std::size_t count = ReadPipe(pipe, buffer)) {
      if (keep) {
        std::lock_guard lock(readers.mutex);
        readers.output.append(buffer, count);
      }
    }
    std::lock_guard lock(readers.mutex);
    --readers.open;
    readers.changed.notify_all();
  };
  std::thread outThread(read, outRead.Get(), true);
  std::thread errThread(read, errRead.Get(), false);

  bool ended = false;
  {
    std::unique_lock lock(readers.mutex);
    ended = readers.changed.wait_until(lock, deadline, [&] { return readers.open == 0; });
  }
  if (ended) {
    // The streams may end before the program does: it is given what is left.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const DWORD wait =
        static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    ended = ::WaitForSingleObject(process.Get(), wait) == WAIT_OBJECT_0;
  }
  if (!ended) {
    // Every writer of the pipes is in the job, so once it is ended the
    // readers see the end of their streams.
    ::TerminateJobObject(job.Get(), static_cast<UINT>(kExitCodeSignalBase + kSignalKill));
    outThread.join();
    errThread.join();
    ::WaitForSingleObject(process.Get(), INFINITE);
    return Fail(fmt::format("{} did not end within {} ms", program, limit.count()));
  }
  outThread.join();
  errThread.join();
  auto code = ExitCodeOf(process.Get());
  if (!code) return Fail(code.error());
  Captured captured;
  captured.exitCode = *code;
  captured.output = std::move(readers.output);
  return captured;
}

Result<int> RunWithoutStreams(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) {
  SpawnOptions options;
  options.workingDir = workingDir;
  auto spawned = Spawn(program, args, options);
  if (!spawned) return Fail(spawned.error());
  OwnedHandle process(spawned->process);
  if (::WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0) {
    return Fail(ErrorOf("wait", ::GetLastError()));
  }
  return ExitCodeOf(process.Get());
}

Result<> StartDetached(const std::string& program, const std::vector<std::string>& args) {
  SpawnOptions options;
  options.detached = true;
  auto spawned = Spawn(program, args, options);
  if (!spawned) return Fail(spawned.error());
  // Nothing to reap on Windows: closing the handle lets the process go.
  ::CloseHandle(spawned->process);
  return {};
}

}  // namespace ondra::platform
