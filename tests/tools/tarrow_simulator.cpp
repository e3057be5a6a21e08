// A stand-in for the orchestration tool, scripted by environment variables
// (see README.md beside this file). It links nothing of the project.

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <unistd.h>

extern char** environ;
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::string Env(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

long EnvNumber(const char* name, long fallback) {
  std::string text = Env(name, "");
  return text.empty() ? fallback : std::strtol(text.c_str(), nullptr, 10);
}

// Quote writes text as a JSON string; goStyle also escapes '<', '>' and '&'
// as "\u003c", "\u003e" and "\u0026", as Go's encoder does.
std::string Quote(std::string_view text, bool goStyle = false) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || (goStyle && (c == '<' || c == '>' || c == '&'))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// Record appends the arguments as one JSON array line to $TARROW_SIM_RECORD
// and the working directory as one line to "$TARROW_SIM_RECORD.cwd".
void Record(const std::vector<std::string>& args) {
  std::string path = Env("TARROW_SIM_RECORD", "");
  if (path.empty()) return;
  std::string line = "[";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + Quote(args[i]);
  line += "]\n";
  if (std::FILE* file = std::fopen(path.c_str(), "a")) {
    std::fputs(line.c_str(), file);
    std::fclose(file);
  }
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  if (std::FILE* file = std::fopen((path + ".cwd").c_str(), "a")) {
    std::fprintf(file, "%s\n", cwd.c_str());
    std::fclose(file);
  }
}

// The value after "--password", for the scenario that echoes it.
std::string echoedPassword;

// The pause between plan log lines when TARROW_SIM_DELAY_MS is unset.
long defaultDelayMs = 2;

// PlanEntry gives a plan's value from a list "plan=value;plan=value", or
// an empty text when the list does not name it.
std::string PlanEntry(const std::string& list, std::string_view plan) {
  std::size_t at = 0;
  while (at <= list.size()) {
    std::size_t end = list.find(';', at);
    if (end == std::string::npos) end = list.size();
    std::string_view entry = std::string_view(list).substr(at, end - at);
    std::size_t equals = entry.find('=');
    if (equals != std::string_view::npos && entry.substr(0, equals) == plan) {
      return std::string(entry.substr(equals + 1));
    }
    at = end + 1;
  }
  return "";
}

// The plan's hold from TARROW_SIM_PLAN_HOLDS ("plan=line:ms"): after its
// line-th line, the plan stands still for ms, so a screen in the middle of
// a run can be read whatever pace the lines otherwise come at.
long holdLine = 0;
long holdMs = 0;
long linesSaid = 0;

void SetHold(std::string_view plan) {
  std::string hold = PlanEntry(Env("TARROW_SIM_PLAN_HOLDS", ""), plan);
  std::size_t colon = hold.find(':');
  if (colon == std::string::npos) return;
  holdLine = std::strtol(hold.substr(0, colon).c_str(), nullptr, 10);
  holdMs = std::strtol(hold.substr(colon + 1).c_str(), nullptr, 10);
}

void Pause() {
  long ms = EnvNumber("TARROW_SIM_DELAY_MS", defaultDelayMs);
  if (++linesSaid == holdLine) ms += holdMs;
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Say writes one line to a stream at once, so lines of the two streams
// interleave as a real plan's do.
void Say(std::FILE* stream, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
  Pause();
}

int ExitCode(int fallback) { return static_cast<int>(EnvNumber("TARROW_SIM_EXIT_CODE", fallback)); }

// JsonStrings gives the text values of a key of the parameters text: the
// one string, or every string of a list. Enough JSON for the texts the
// wizard writes (no escapes inside host names).
std::vector<std::string> JsonStrings(std::string_view json, std::string_view key) {
  std::vector<std::string> values;
  std::string quoted = "\"" + std::string(key) + "\":";
  std::size_t at = json.find(quoted);
  if (at == std::string_view::npos) return values;
  at += quoted.size();
  bool list = at < json.size() && json[at] == '[';
  std::size_t end = list ? json.find(']', at) : json.find_first_of(",}", at);
  std::string_view body = json.substr(at, end == std::string_view::npos ? end : end - at);
  for (std::size_t open = body.find('"'); open != std::string_view::npos;) {
    std::size_t close = body.find('"', open + 1);
    if (close == std::string_view::npos) break;
    values.emplace_back(body.substr(open + 1, close - open - 1));
    open = body.find('"', close + 1);
  }
  return values;
}

// Step prints one task of a plan: its start, what it changed, its end.
void Step(const std::string& task, const std::string& target, int index) {
  Say(stdout, "Starting: task " + task + " on " + target);
  if (index % 3 == 0) {
    Say(stdout, "  Notice: /Stage[main]/Corvane::" + task.substr(task.rfind(':') + 1) +
                    "/File[/etc/kolvex/" + std::to_string(index) + ".conf]/content: changed");
  }
  Say(stdout,
      "Finished: task " + task + " with 0 failures in 0." + std::to_string(index % 9 + 1) + " sec");
}

// Steps prints count tasks against one target, from a list of task names.
void Steps(int count, const std::string& target, const std::vector<std::string>& tasks) {
  for (int i = 0; i < count; ++i) {
    std::string task = tasks[static_cast<std::size_t>(i) % tasks.size()];
    if (i >= static_cast<int>(tasks.size())) task += "_" + std::to_string(i / tasks.size() + 1);
    Step(task, target, i);
  }
}

// PlanLines prints a successful plan whose "Finished" milestones are as
// many as the wizard's progress bar expects for the parameters given: 43
// for every installation, 7 for a database server, 8 for a replica, 9 for
// a database replica and 8 per compiler. The bar thus ends full.
int PlanLines(std::string_view plan, std::string_view params) {
  std::string name(plan);
  auto primary = JsonStrings(params, "primary_host");
  std::string primaryHost = primary.empty() ? "kolvex-nodes" : primary.front();
  Say(stdout, "Starting: plan " + name);
  Say(stderr, "Warning: host key checking is disabled");
  // 42 tasks and the plan's own "Finished" line.
  Steps(42, primaryHost,
        {"installer::check_hosts", "corvane::prerequisites", "corvane::packages",
         "corvane::certificates", "corvane::config", "corvane::service", "corvane::console",
         "corvane::code_manager", "corvane::health_check"});
  struct Part {
    const char* key;
    int steps;
    std::vector<std::string> tasks;
  };
  const Part parts[] = {
      {"primary_postgresql_host", 7, {"corvane::postgresql", "corvane::database_tuning"}},
      {"replica_host", 8, {"corvane::replica", "corvane::replica_sync"}},
      {"replica_postgresql_host", 9, {"corvane::postgresql_replica", "corvane::replication"}},
      {"compiler_hosts", 8, {"corvane::compiler", "corvane::compiler_certificates"}},
  };
  for (const auto& part : parts) {
    for (const auto& host : JsonStrings(params, part.key)) Steps(part.steps, host, part.tasks);
  }
  Say(stdout, "Finished: plan " + name + " in 14.3 sec");
  return ExitCode(0);
}

// FailingPlan prints what a plan that breaks on its way looks like: some
// tasks done, then a task whose error the tool prints in colour, with the
// tab-indented trace of where it failed, and the failed milestones.
int FailingPlan(std::string_view plan) {
  std::string name(plan);
  Say(stdout, "Starting: plan " + name);
  Say(stderr, "Warning: host key checking is disabled");
  Steps(3, "kolvex-nodes", {"installer::check_hosts", "corvane::prerequisites"});
  Say(stdout, "Starting: apply catalog on kolvex-nodes");
  Say(stdout,
      "  Notice: /Stage[main]/Corvane::Repository/File[/etc/yum.repos.d/kolvex.repo]/"
      "ensure: defined content");
  Say(stderr,
      "\x1b[1;31mError: \x1b[0mCould not find package \x1b[1mkolvex-server\x1b[0m on "
      "kolvex-nodes: \x1b[33mNo match for argument\x1b[0m");
  Say(stderr, "\tfrom /opt/corvane/tasks/packages.rb:42:in\t`ensure_package'");
  Say(stderr, "\tfrom /opt/corvane/plans/install.pp:118");
  Say(stdout, "Failed: apply catalog with 1 failure in 3.2 sec");
  Say(stdout, "Failed: plan " + name);
  return ExitCode(1);
}

// Escapes prints lines that try to drive the terminal: cursor moves,
// screen clears, a title change and colours left switched on.
int Escapes(std::string_view plan) {
  std::string name(plan);
  Say(stdout, "Starting: plan " + name + "\x1b[2J\x1b[H");
  Say(stdout, "Starting: task \x1b[31mred task\x1b[0m on kolvex-nodes");
  Say(stdout, "Finished: task \x1b[5A\x1b[2Kmoved up\x1b[10;40Hand across");
  Say(stdout, "\x1b]0;a new window title\x07title line");
  Say(stdout, "Finished: colours left on \x1b[7;32m");
  Say(stdout,
      "Finished: bare escape \x1b[s\x1b[u\x1b"
      "7 \x9b"
      "2J end");
  Say(stdout, "Finished: plan " + name);
  return ExitCode(0);
}

// ManyLines writes TARROW_SIM_LINES plan-like lines as fast as it can,
// after TARROW_SIM_MILESTONES "Finished" milestones (none by default).
int ManyLines() {
  long count = EnvNumber("TARROW_SIM_LINES", 1000000);
  long milestones = EnvNumber("TARROW_SIM_MILESTONES", 0);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  for (long i = 1; i <= milestones; ++i) {
    std::printf("Finished: step %ld of %ld\n", i, milestones);
  }
  for (long i = 0; i < count; ++i) {
    std::printf("  Notice: /Stage[main]/Corvane::Config/File[node%ld.conf]/content: changed\n", i);
  }
  std::fflush(stdout);
  return ExitCode(0);
}

int LongLine() {
  Say(stdout, "Starting: plan with a long line");
  std::string line(1 << 20, 'x');
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  Say(stdout, "Finished: plan with a long line");
  return ExitCode(0);
}

// StartChild starts a helper that inherits the standard streams and runs
// until it is killed, as a real tool's SSH sessions do: "sleep" on Linux,
// the simulator itself waiting as its hanging "--version" does on Windows.
// The simulator's and the helper's process ids go, as one line "<tool>
// <helper>", to the file $TARROW_SIM_CHILD_PIDS names.
void StartChild() {
  long tool = 0;
  long helper = 0;
#ifdef _WIN32
  ::SetEnvironmentVariableW(L"TARROW_SIM_VERSION_HANG", L"1");
  ::SetEnvironmentVariableW(L"TARROW_SIM_RECORD", nullptr);
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --version";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  if (::CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &info)) {
    helper = static_cast<long>(info.dwProcessId);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
  }
  tool = static_cast<long>(::GetCurrentProcessId());
#else
  char sleep[] = "sleep";
  char seconds[] = "600";
  char* argv[] = {sleep, seconds, nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) == 0) helper = pid;
  tool = static_cast<long>(::getpid());
#endif
  std::string path = Env("TARROW_SIM_CHILD_PIDS", "");
  if (path.empty()) return;
  // Written whole under another name first, so a reader never sees half.
  std::string partial = path + ".partial";
  if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
    std::fprintf(file, "%ld %ld\n", tool, helper);
    std::fclose(file);
    std::error_code ignored;
    std::filesystem::rename(partial, path, ignored);
  }
}

int Scripted(std::string_view scenario, std::string_view plan, std::string_view params) {
  if (scenario == "success") return PlanLines(plan, params);
  if (scenario == "slow") {
    // Paced for a person to watch: about 20 seconds for a typical plan.
    defaultDelayMs = 200;
    return PlanLines(plan, params);
  }
  if (scenario == "child") {
    StartChild();
    return PlanLines(plan, params);
  }
  if (scenario == "escapes") return Escapes(plan);
  if (scenario == "fail") return FailingPlan(plan);
  if (scenario == "lines") return ManyLines();
  if (scenario == "long-line") return LongLine();
  if (scenario == "silent") return ExitCode(0);
  if (scenario == "non-utf8") {
    Say(stdout, "caf\xe9 \xff\xfe\x80 bytes");
    return ExitCode(0);
  }
  if (scenario == "out-err") {
    std::fputs("a\n", stdout);
    std::fflush(stdout);
    std::fputs("b\n", stderr);
    std::fflush(stderr);
    return ExitCode(0);
  }
  if (scenario == "no-line-end") {
    std::fputs("first\r\nlast without line end", stdout);
    std::fflush(stdout);
    return ExitCode(0);
  }
  if (scenario == "echo") {
    // A tool that shows what it was given, the way a verbose one does: the
    // parameters as they came and inside a JSON string, then the password.
    Say(stdout, "Starting: plan " + std::string(plan));
    Say(stdout, "Parameters: " + std::string(params));
    Say(stderr, "Request: {\"params\":" + Quote(params) + "}");
    Say(stderr, "Request as Go writes it: {\"params\":" + Quote(params, true) + "}");
    if (!echoedPassword.empty()) Say(stdout, "Connecting with password " + echoedPassword);
    Say(stdout, "Finished: plan " + std::string(plan));
    return ExitCode(0);
  }
  if (scenario == "killed") {
    Say(stdout, "Starting: plan " + std::string(plan));
    std::fflush(nullptr);
#ifdef _WIN32
    // Ended from outside, as Task Manager or taskkill /f end a process (exit
    // status 1).
    ::TerminateProcess(::GetCurrentProcess(), 1);
#else
    std::raise(SIGKILL);
#endif
  }
  std::fprintf(stderr, "tarrow simulator: unknown scenario %s\n", std::string(scenario).c_str());
  return 2;
}

std::string OptionValue(const std::vector<std::string>& args, std::string_view option) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == option) return args[i + 1];
  }
  return "";
}

// The value of the summary: TARROW_SIM_INFRA_VALUE, or a managed 2023.8.8
// on the host; the scenarios "huge" and "deep" make it absurd in size or
// nesting, as a decoder must refuse it.
std::string InfraValue(const std::string& host, std::string_view scenario) {
  if (scenario == "huge") {
    return "{\"kx_version\":\"2023.8.8\",\"primary_host\":\"" + std::string(2 << 20, 'x') + "\"}";
  }
  if (scenario == "deep") {
    constexpr std::size_t kDepth = 100000;
    return "{\"kx_version\":\"2023.8.8\",\"nested\":" + std::string(kDepth, '[') +
           std::string(kDepth, ']') + "}";
  }
  std::string value = Env("TARROW_SIM_INFRA_VALUE", "");
  if (!value.empty()) return value;
  return "{\"kx_version\":\"2023.8.8\",\"primary_host\":" + Quote(host) +
         ",\"convert_required\":false}";
}

int InfraSummary(const std::vector<std::string>& args, std::string_view scenario) {
  std::string host = OptionValue(args, "-t");
  // TARROW_SIM_INFRA_STATUS goes into the JSON string as it is, escapes and all.
  std::string status =
      Env("TARROW_SIM_INFRA_STATUS", scenario == "not-success" ? "failure" : "success");
  std::string record = "{\"target\":" + Quote(host) +
                       ",\"action\":\"task\",\"object\":\"installer::get_infra_summary\","
                       "\"status\":\"" +
                       status + "\",\"value\":" + InfraValue(host, scenario) + "}";
  if (scenario == "result-first") Say(stdout, "[" + record + "]");
  Say(stdout, "Started: plan installer::get_infra_summary");
  Say(stdout, "Starting: task installer::get_infra_summary on " + host);
  Say(stdout, "Finished: task installer::get_infra_summary with 0 failures in 0.8 sec");
  if (scenario == "no-object") {
    Say(stdout, "Finished: plan installer::get_infra_summary");
  } else if (scenario == "empty") {
    Say(stdout, "[]");
  } else if (scenario == "two-records") {
    Say(stdout, "[" + record + "," + record + "]");
  } else if (scenario == "fail") {
    Say(stdout, "Failed: plan installer::get_infra_summary");
    Say(stderr, "Error: could not connect to " + host + ": connection refused");
    return ExitCode(1);
  } else if (scenario == "result-first") {
    Say(stdout, "Finished: plan installer::get_infra_summary");
  } else {
    Say(stdout, "[" + record + "]");
  }
  return ExitCode(0);
}

// A plan's own scenario from TARROW_SIM_PLAN_SCENARIOS
// ("plan=scenario;plan=scenario"), else TARROW_SIM_SCENARIO: one road of
// the wizard runs several plans, and a test may want only one to fail.
std::string ScenarioFor(std::string_view plan) {
  std::string own = PlanEntry(Env("TARROW_SIM_PLAN_SCENARIOS", ""), plan);
  return own.empty() ? Env("TARROW_SIM_SCENARIO", "success") : own;
}

int Usage(const std::vector<std::string>& args) {
  std::string joined;
  for (const auto& arg : args) joined += " " + arg;
  std::fprintf(stderr, "tarrow simulator: unexpected arguments:%s\n", joined.c_str());
  return 2;
}

bool IsCorvanePlan(std::string_view plan) {
  for (std::string_view known : {"corvane::install", "corvane::upgrade", "corvane::convert",
                                 "corvane::backup", "corvane::restore"}) {
    if (plan == known) return true;
  }
  return false;
}

// Arguments gives the program's arguments in UTF-8: on Windows main's are
// in the ANSI code page, which loses letters outside it.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
    arg.pop_back();  // the terminating zero
    args.push_back(std::move(arg));
  }
  ::LocalFree(wide);
  return args;
#else
  return {argv + 1, argv + argc};
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The scenarios' bytes as they are written: no "\r" put before "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string> args = Arguments(argc, argv);
  Record(args);
  if (!args.empty() && args[0] == "/c") {
    // A copy named cmd.exe stands in for the command interpreter's "start",
    // which opens a window for its program and returns at once.
    StartChild();
    return ExitCode(0);
  }
  if (args.size() == 1 && args[0] == "--version") {
    if (!Env("TARROW_SIM_VERSION_HANG", "").empty()) {
      // A tool that never answers: only a signal ends it.
      while (true) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    std::printf("%s\n", Env("TARROW_SIM_VERSION", "4.0.0").c_str());
    return ExitCode(0);
  }
  if (args.size() < 4 || args[0] != "--no-host-key-check" || args[1] != "plan" ||
      args[2] != "run") {
    return Usage(args);
  }
  const std::string& plan = args[3];
  std::string scenario = ScenarioFor(plan);
  SetHold(plan);
  echoedPassword = OptionValue(args, "--password");
  if (IsCorvanePlan(plan) && args.size() >= 6 && args[4] == "--params") {
    return Scripted(scenario, plan, args[5]);
  }
  if (plan == "installer::get_infra_summary" && !OptionValue(args, "-t").empty() &&
      OptionValue(args, "--format") == "json") {
    return InfraSummary(args, scenario);
  }
  return Usage(args);
}
