// "ondra check" logging in to real OpenSSH servers: Debian's sshd started by
// the test on loopback addresses (tests/tools/ssh_server.sh), each outcome
// a user meets read from the check's JSON document, and no password or
// passphrase in any output.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/build_paths.h"
#include "support/loopback_listener.h"
#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A file that cannot be opened gives an empty string rather than an error, so a caller that needs
// the content has to test for that itself, as the password test does.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Script() {
  return std::string(ondra::test::SourceDir()) + "/tests/tools/ssh_server.sh";
}

// One sshd for the suite: 127.0.0.2 and 127.0.0.3, a throw-away account
// when the tests run as root.
class SshServer {
 public:
  // Starts the servers by running the script to its end and reading what it prints. Construction
  // does not fail: a start that went wrong leaves Port() at 0 and the script's output in Error(),
  // which SetUp() turns into a test failure.
  SshServer()
      : dir_(std::filesystem::temp_directory_path() /
             ("ondra-sshd-" + std::to_string(::getpid()))) {
    // The remainder keeps at most five digits of the process id, so the name has at most 13
    // characters: process 1234567 gives ondrachk34567.
    account_ = "ondrachk" + std::to_string(::getpid() % 100000);
    // Standard error is folded into the pipe so that the script's complaints reach error_ as well.
    const std::string command =
        "bash '" + Script() + "' start '" + dir_.string() + "' 2 " + account_ + " 2>&1";
    // The deleter calls pclose when the constructor ends, which waits for the shell. A failed
    // popen leaves a null pointer, the loop below is skipped and the port stays 0.
    std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[256];
    while (out && std::fgets(buffer, sizeof buffer, out.get()) != nullptr) text += buffer;
    // The port has to be the first thing the script prints: atoi reads "2222\n" as 2222, but text
    // that starts with a word as 0, and that text is then kept as the error.
    port_ = std::atoi(text.c_str());
    if (port_ <= 0) error_ = text;
  }
  // The script is given the directory to stop what it started there, so it has to run before the
  // directory is removed.
  ~SshServer() {
    std::system(("bash '" + Script() + "' stop '" + dir_.string() + "'").c_str());
    std::filesystem::remove_all(dir_);
  }
  int Port() const { return port_; }
  const std::string& Error() const { return error_; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Password() const { return ReadText(dir_ / "password"); }
  const std::string& Account() const { return account_; }

 private:
  std::filesystem::path dir_;
  std::string account_;
  int port_ = 0;
  std::string error_;
};

// Set only between SetUpTestSuite() and TearDownTestSuite(). KeyArgs() and the tests use it
// without a null check, so they may be called only from within a CheckLogin test.
SshServer* server = nullptr;

// Accepts each connection, sends its answer and closes it.
class RefusingListener {
 public:
  // The port in the zeroed address is 0, so the kernel picks a free one, and getsockname reads it
  // back for Port(). A failed bind or listen throws before the thread exists.
  RefusingListener(const char* address, std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &where.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd_, 8) != 0) {
      throw std::runtime_error("bind/listen");
    }
    socklen_t size = sizeof where;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size);
    port_ = ntohs(where.sin_port);
    // Started last, because the thread reads fd_ and answer_ through this and both have to be in
    // place by then.
    thread_ = std::thread([this] {
      for (;;) {
        const int client = ::accept(fd_, nullptr, nullptr);
        // This is the way out of the loop: accept fails once the destructor has shut the listening
        // socket down.
        if (client < 0) return;
        (void)!::write(client, answer_.data(), answer_.size());
        ::close(client);
      }
    });
  }
  // The shutdown wakes a thread that is blocked in accept. Without it the join could wait forever,
  // since on Linux closing a descriptor does not interrupt a call already waiting on it.
  ~RefusingListener() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Shares one SshServer among its tests, because starting it means running the script and perhaps
// making an account.
class CheckLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new SshServer; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // A fatal failure here keeps the test body from running, so no test goes on with port 0, and the
  // script's own output explains why.
  void SetUp() override { ASSERT_GT(server->Port(), 0) << server->Error(); }
};

struct HostLine {
  std::string check, status, reason;
};

// The findings of one host, by check name.
std::map<std::string, HostLine> HostLines(const std::string& json, const std::string& group) {
  // Keyed by check name, so a later finding of the same name would replace an earlier one. Output
  // that is not JSON, or a check without one of the fields read here, throws and fails the test.
  std::map<std::string, HostLine> lines;
  auto document = nlohmann::json::parse(json);
  for (const auto& check : document.at("checks")) {
    if (check.at("group") != group) continue;
    lines[check.at("check")] = {check.at("check"), check.at("status"), check.at("reason")};
  }
  return lines;
}

OndraOutcome RunCheck(OndraRun& run, const std::vector<std::string>& hosts, int port,
                      const std::vector<std::string>& extra, const std::string& knownHosts,
                      int seconds = 30) {
  std::string list;
  // The first host opens with a quote and later ones with a comma and a quote, so two hosts a and
  // b become "a","b". Nothing is escaped, so host names must not hold quotes or backslashes.
  for (const auto& host : hosts) list += (list.empty() ? "\"" : ",\"") + host + "\"";
  run.Write("p.json", R"({"primary_host":"127.0.0.1","version":"2025.8.0",)"
                      R"("download_mode":"direct","compiler_hosts":[)" +
                          list + "]}");
  // Written even when the text is empty, so that --known-hosts names a file that exists.
  run.Write("known_hosts", knownHosts);
  std::vector<std::string> args = {"check",
                                   "p.json",
                                   "--json",
                                   "--ssh-port",
                                   std::to_string(port),
                                   "--known-hosts",
                                   (run.dir() / "known_hosts").string(),
                                   "--time-limit",
                                   std::to_string(seconds)};
  args.insert(args.end(), extra.begin(), extra.end());
  return run.Run(args);
}

// One expectation on one finding. A case may name the same check twice to look for two separate
// parts of its reason.
struct Expect {
  const char* check;
  const char* status;
  const char* reason;  // a part of it
};

struct Case {
  const char* name;
  // A function rather than a ready list, so the arguments are made when the case runs. The lambdas
  // in the table capture nothing and therefore convert to this pointer type.
  std::vector<std::string> (*args)();
  bool knownKey;  // known_hosts holds the server's own key; else none
  std::vector<Expect> expect;
};

// As root the log-ins go to the throw-away account, whose shell reads no
// start-up file: an administrator's own (root's here) may take its time.
std::vector<std::string> KeyArgs(const char* key) {
  // The key is a file name within the server's directory, which Path() makes absolute.
  std::vector<std::string> args = {"-t", "private-key=" + server->Path(key)};
  if (::geteuid() == 0) {
    args.insert(args.end(), {"-t", "user=" + server->Account()});
  }
  return args;
}

TEST_F(CheckLogin, EachOutcomeOfAHost) {
  const Case cases[] = {
      {"ed25519 key, known host key",
       [] { return KeyArgs("key_ed25519"); },
       true,
       {{"ssh server", "ok", "speaks SSH-2.0: OpenSSH_"},
        {"host key", "ok", "known, as in "},
        {"login", "ok", "logged in with the key file"},
        {"command", "ok", "true runs"},
        {"facts", "ok", " cores, "}}},
      {"rsa key, unknown host key",
       [] { return KeyArgs("key_rsa"); },
       false,
       {{"host key", "warning", "ssh-ed25519 SHA256:"},
        {"host key", "warning", ": not in "},
        {"login", "ok", "logged in with the key file"}}},
      {"a key the server does not take",
       [] { return KeyArgs("key_other"); },
       true,
       {{"login", "error", "the server refused the key file (it accepts publickey and password)"}}},
      {"a key with a passphrase",
       [] { return KeyArgs("key_locked"); },
       true,
       {{"login", "warning",
         "the key file needs a passphrase: the tool will ask for it; the server accepts its public "
         "key"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OndraRun run;
    // With no known key the file is empty, which is what makes the host key finding a warning
    // while the log-in still goes ahead.
    std::string known = c.knownKey ? ReadText(server->Path("host_keys")) : "";
    auto outcome = RunCheck(run, {"127.0.0.2"}, server->Port(), c.args(), known);
    auto lines = HostLines(outcome.out, "127.0.0.2 (compiler)");
    for (const Expect& e : c.expect) {
      // Checked before the lookups below, since operator[] would add an empty entry for a missing
      // check and hide that it was never reported. Being fatal, it ends the remaining cases too.
      ASSERT_TRUE(lines.contains(e.check)) << e.check << "\n" << outcome.all();
      EXPECT_EQ(lines[e.check].status, e.status) << lines[e.check].reason;
      EXPECT_THAT(lines[e.check].reason, HasSubstr(e.reason));
    }
    EXPECT_THAT(outcome.all(), Not(HasSubstr("locked key passphrase")));
  }
}

// A key that changed since known_hosts took it stops the check at the key.
TEST_F(CheckLogin, AChangedHostKeyIsAnErrorNamingTheLine) {
  OndraRun run;
  const std::string other = ReadText(server->Path("key_other.pub"));
  const std::string known = "# kept\n[127.0.0.3]:" + std::to_string(server->Port()) + " " +
                            other.substr(0, other.rfind(' ')) + "\n";
  auto outcome = RunCheck(run, {"127.0.0.3"}, server->Port(), KeyArgs("key_ed25519"), known);
  EXPECT_EQ(outcome.status, 1);
  auto lines = HostLines(outcome.out, "127.0.0.3 (compiler)");
  EXPECT_EQ(lines["host key"].status, "error");
  EXPECT_THAT(lines["host key"].reason, HasSubstr("known_hosts line 2 holds for [127.0.0.3]:"));
  // No login entry at all, rather than a failed one, shows that the check ended at the host key.
  EXPECT_FALSE(lines.contains("login")) << outcome.out;
}

// The password goes to the server and nowhere else: not in the output, not
// in the log.
TEST_F(CheckLogin, APasswordAcceptedAndRefused) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "a password log-in needs a throw-away account, which only root may make";
  }
  const std::string password = server->Password();
  // An empty string is found in every text, so with an empty password the searches below would
  // fail for the wrong reason.
  ASSERT_FALSE(password.empty());
  struct PasswordCase {
    std::string password;
    const char* status;
    const char* reason;
  };
  // The refused password is the real one with a letter added, so a search for the real one finds a
  // leak of either.
  const PasswordCase cases[] = {
      {password, "ok", "logged in with the password"},
      {password + "x", "error",
       "the server refused the password (it accepts publickey and password)"},
  };
  for (const auto& c : cases) {
    OndraRun run;
    auto outcome = RunCheck(run, {"127.0.0.2"}, server->Port(),
                            {"-t", "user=" + server->Account(), "-t", "password=" + c.password},
                            ReadText(server->Path("host_keys")));
    auto lines = HostLines(outcome.out, "127.0.0.2 (compiler)");
    EXPECT_EQ(lines["login"].status, c.status) << outcome.all();
    EXPECT_THAT(lines["login"].reason, HasSubstr(c.reason));
    // Only an accepted log-in gets as far as running a command.
    if (std::string(c.status) == "ok") {
      EXPECT_THAT(lines["command"].reason, HasSubstr("true runs; sudo -n true: not allowed"));
    }
    EXPECT_THAT(outcome.all(), Not(HasSubstr(password)));
    // Searches every regular file the run left in its directory, at any depth, so a new log or
    // record file is covered without a change here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dir())) {
      if (!entry.is_regular_file()) continue;
      EXPECT_THAT(ReadText(entry.path()), Not(HasSubstr(password))) << entry.path();
    }
  }
}

// A port that answers without an identification line: a listener that
// closes the connection, and one that never says a word.
TEST_F(CheckLogin, APortThatAnswersButNotAsAnSshServer) {
  LoopbackListener silent("127.0.0.9");
  OndraRun run;
  // The limit of one second keeps the wait short and is the 1000 ms the reason must name.
  auto outcome = RunCheck(run, {"127.0.0.9"}, silent.Port(), KeyArgs("key_ed25519"), "", 1);
  auto lines = HostLines(outcome.out, "127.0.0.9 (compiler)");
  EXPECT_EQ(lines["ssh server"].status, "error") << outcome.out;
  EXPECT_EQ(lines["ssh server"].reason,
            "port " + std::to_string(silent.Port()) +
                " answers, but sent no SSH identification within 1000 ms");

  // As a web server does to what it cannot read: a line of its own, then
  // the connection closed.
  RefusingListener web("127.0.0.10", "HTTP/1.0 400 Bad Request\r\n\r\n");
  // This listener closes the connection itself, so the result must not depend on the limit: the
  // reason expected here names no time.
  auto refused = RunCheck(run, {"127.0.0.10"}, web.Port(), KeyArgs("key_ed25519"), "", 5);
  lines = HostLines(refused.out, "127.0.0.10 (compiler)");
  EXPECT_EQ(lines["ssh server"].status, "error") << refused.out;
  EXPECT_EQ(lines["ssh server"].reason,
            "port " + std::to_string(web.Port()) + " answers, but not as an SSH server");
}

// The key passed is the one the server refuses in EachOutcomeOfAHost, so a log-in attempt would
// show up as an error. Instead the status is 0 and the finding is called "ssh port", not "ssh
// server".
TEST_F(CheckLogin, WithoutLoginOnlyThePortIsTried) {
  OndraRun run;
  auto outcome = RunCheck(run, {"127.0.0.2"}, server->Port(),
                          {"--no-login", "-t", "private-key=" + server->Path("key_other")}, "");
  EXPECT_EQ(outcome.status, 0) << outcome.all();
  auto lines = HostLines(outcome.out, "127.0.0.2 (compiler)");
  EXPECT_EQ(lines["ssh port"].status, "ok");
  EXPECT_FALSE(lines.contains("ssh server")) << outcome.out;
  EXPECT_FALSE(lines.contains("login")) << outcome.out;
}

}  // namespace
}  // namespace ondra::testing
