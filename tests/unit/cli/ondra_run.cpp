/*
 * Starts the built program as a child process in a scratch folder and collects what it prints and
 * how it ends. The constructor makes the folder and names the simulator's record file; Write and
 * SetEnv prepare a run, Run carries it out, and Read and ToolCalls look at what it left. The
 * folder lasts as long as the object, so several runs can share its files.
 */
#include "unit/cli/ondra_run.h"
#include "support/build_paths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

extern char** environ;

namespace ondra::testing {
namespace {

std::string RecordFile(const std::filesystem::path& dir) {
  return (dir / "tool-calls.jsonl").string();
}

// Both pipes are read as data arrives: reading one to its end first could hang once the child
// fills the other. Closes both descriptors at their end.
void DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      }
    }
  }
}

}  // namespace

OndraRun::OndraRun() {
  // mkdtemp replaces the six X in place, so the pattern must be writable and is copied only
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "ondra-cli-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  env_["TARROW_SIM_RECORD"] = RecordFile(dir_);
  env_["TARROW_SIM_DELAY_MS"] = "0";
}

OndraRun::~OndraRun() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path OndraRun::Write(const std::string& name, const std::string& content) const {
  auto path = dir_ / name;
  // The unnamed stream closes at the end of this statement, so the content is on disk before a run
  // starts. Folders within the name must exist already.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// A missing file reads as "", the same as an empty one.
std::string OndraRun::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

OndraOutcome OndraRun::Run(const std::vector<std::string>& args, const std::string& input) const {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  std::string path = env["PATH"];
  if (withTool_) {
    env["PATH"] = std::string(ondra::test::SimulatorDir()) + ":" + path;
  } else {
    env["PATH"] = "/usr/bin:/bin";
  }
  // Applied last, so a PATH given through SetEnv replaces the one chosen above.
  for (const auto& [k, v] : env_) env[k] = v;
  std::vector<std::string> envText;
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);

  int outPipe[2], errPipe[2], inPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0)
    throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // The child must not keep the write end of its own input, or it would never see that input
    // end.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (chdir(dir_.c_str()) != 0) _exit(127);
    std::vector<char*> argv = {const_cast<char*>(ondra::test::OndraBinary())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(ondra::test::OndraBinary(), argv.data(), envp.data());
    _exit(127);
  }
  close(inPipe[0]);
  // While the parent held these write ends, DrainPipes would never reach the end of either stream.
  close(outPipe[1]);
  close(errPipe[1]);
  if (!input.empty()) {
    [[maybe_unused]] auto written = write(inPipe[1], input.data(), input.size());
  }
  close(inPipe[1]);
  OndraOutcome outcome;
  DrainPipes(outPipe[0], errPipe[0], outcome.out, outcome.err);
  int status = 0;
  // Waits only after draining, since a child blocked on a full pipe cannot exit.
  waitpid(pid, &status, 0);
  // Uses the shell's form for a death by signal: signal 9 gives 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

std::vector<std::vector<std::string>> OndraRun::ToolCalls() const {
  std::vector<std::vector<std::string>> calls;
  std::ifstream in(RecordFile(dir_));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto json = nlohmann::json::parse(line);
    // A record line may be an object with "args" or the bare list itself.
    if (json.is_object() && json.contains("args")) json = json["args"];
    auto call = json.get<std::vector<std::string>>();
    if (call == std::vector<std::string>{"--version"}) continue;
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace ondra::testing
