// "ondra check" as a user runs it: its JSON document decoded and compared,
// its exit status (an error fails, a warning does not), and no secret shown.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/loopback_listener.h"
#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The tests search the output for these two values, so each must be a text that no message would
// contain by chance. One is passed in the parameters file, the other on the command line.
constexpr const char* kConsoleSecret = "hunter2-Console";
constexpr const char* kSshSecret = "Pw-Ssh-Secret-9";

// One check of the JSON document, cut down to the fields the tests compare. The defaulted
// comparison lets whole vectors be compared, order included.
struct Line {
  std::string check, status, reason;
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable lines
// and not raw bytes.
void PrintTo(const Line& line, std::ostream* out) {
  *out << line.check << " | " << line.status << " | " << line.reason;
}

// Keeps the order of the document. A group that is not there gives an empty vector, while a
// missing field makes at() throw and fails the test.
std::vector<Line> GroupLines(const nlohmann::json& document, const std::string& group) {
  std::vector<Line> lines;
  for (const auto& check : document.at("checks")) {
    if (check.at("group") != group) continue;
    lines.push_back({check.at("check"), check.at("status"), check.at("reason")});
  }
  return lines;
}

TEST(CheckCommand, JsonDocumentOfAFileWithFaults) {
  OndraRun run;
  // The misspelt key stands beside the right one, so it costs a warning and the required keys are
  // still all present. Both hosts are "kx", which breaks two rules at once: neither is fully
  // qualified, and they are not distinct.
  run.Write("p.json",
            std::string(R"({"primary_hots":"x","primary_host":"kx","replica_host":"kx",)") +
                R"("version":"2025.8.0","download_mode":"direct","compiler_hosts":["c 1"],)" +
                R"("console_password":")" + kConsoleSecret + "\"}");
  auto outcome = run.Run({"check", "p.json", "--json", "-t", std::string("password=") + kSshSecret,
                          "-t", "private-key=no_such_key"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.all(), Not(HasSubstr(kConsoleSecret)));
  EXPECT_THAT(outcome.all(), Not(HasSubstr(kSshSecret)));
  EXPECT_THAT(outcome.err, HasSubstr("the check found 5 errors"));

  auto document = nlohmann::json::parse(outcome.out);  // the whole output is the one document
  EXPECT_EQ(
      GroupLines(document, R"(Parameters file "p.json")"),
      (std::vector<Line>{
          {"keys", "warning", "primary_hots: unknown key; did you mean primary_host?"},
          {"types", "ok", "values: of the types the plans expect"},
          {"required keys", "ok", "required keys: all present"},
          {"host names", "error", "primary_host: not a fully qualified host name"},
          {"host names", "error", "replica_host: not a fully qualified host name"},
          {"host names", "error", "compiler_hosts: entry 1 is not a fully qualified host name"},
          {"distinct hosts", "error", "replica_host: the same host as primary_host"},
          {"release", "ok", "release 2025.8.0: carried by Ondra"},
      }));
  EXPECT_EQ(GroupLines(document, "SSH access"),
            (std::vector<Line>{{"password", "ok", "SSH password: given (not shown)"},
                               {"key file", "error", "SSH key file no_such_key: not found"}}));
  // Only the number of lines and the first of them are fixed here. An error in one of the other
  // three would still show, as it would push the total below past five.
  std::vector<Line> machine = GroupLines(document, "This machine");
  ASSERT_EQ(machine.size(), 4u);
  EXPECT_EQ(machine[0].check, "tarrow");
  EXPECT_EQ(machine[0].status, "ok");
  // Four errors come from the parameters file (three host names and the repeated host) and one
  // from the missing key file.
  EXPECT_EQ(document.at("errors"), 5);
  EXPECT_EQ(document.at("warnings"), 2);  // the key, and the project folder not laid out yet
  EXPECT_EQ(document.at("passed"), false);
  // The 7 is the five errors plus the two warnings, so every check must be counted as exactly one
  // of ok, warning or error.
  EXPECT_EQ(document.at("ok").get<int>() + 7, static_cast<int>(document.at("checks").size()));
}

TEST(CheckCommand, WarningsAloneDoNotFail) {
  OndraRun run;
  auto outcome = run.Run({"check"});
  EXPECT_EQ(outcome.status, 0) << outcome.all();
  // The spaces are part of what is checked: after an indent of two, the status is padded to nine
  // characters, so "ok" is followed by seven spaces and "warning" by two.
  EXPECT_THAT(outcome.out, HasSubstr("This machine\n  ok       Tarrow "));
  EXPECT_THAT(
      outcome.out,
      HasSubstr("  warning  project folder .TProject: missing; the next run lays it out\n"));
  // The text starts at the comma, which leaves the number of passed checks open.
  EXPECT_THAT(outcome.out, HasSubstr(", 1 warning, 0 errors\n"));
  EXPECT_EQ(outcome.err, "");
}

TEST(CheckCommand, ToolMissingIsAnError) {
  OndraRun run;
  run.WithoutTool();
  auto outcome = run.Run({"check"});
  EXPECT_EQ(outcome.status, 1);
  // With what to do about it, as the plan commands say.
  EXPECT_THAT(outcome.out, HasSubstr("  error    Tarrow is not installed: install Tarrow (see "));
  EXPECT_THAT(outcome.out, HasSubstr("as in: ondra install parameters.json --force-tarrow\n"));
}

// "-t port=N" is the port the tool would use, so the check probes it;
// --ssh-port, the check's own option, comes first.
TEST(CheckCommand, ProbesThePortTheToolArgumentsGive) {
  // Stays in scope through both runs, since the first one has to find this port open.
  LoopbackListener listener;
  const std::string open = std::to_string(listener.Port());
  const std::string closed = std::to_string(ClosedPort());
  OndraRun run;
  // Names under .invalid never resolve, so the primary host cannot be reached on any machine. The
  // test therefore reads only the compiler's group and leaves the exit status alone.
  run.Write("p.json", R"({"primary_host":"kx.no-such-host.invalid","version":"2025.8.0",)"
                      R"("download_mode":"direct","compiler_hosts":["127.0.0.1"]})");
  struct Case {
    std::vector<std::string> options;
    std::string port;
    const char* status;
  };
  // The second case gives both options with different ports. If "-t port=" won, the open port
  // would be probed and the status would be ok, so the error shows that --ssh-port comes first.
  const Case cases[] = {{{"-t", "port=" + open}, open, "ok"},
                        {{"-t", "port=" + open, "--ssh-port", closed}, closed, "error"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", "p.json", "--json", "--no-login"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto outcome = run.Run(args);
    auto document = nlohmann::json::parse(outcome.out);
    auto lines = GroupLines(document, "127.0.0.1 (compiler)");
    // Stops the test before lines[1], the port's line, is read from a shorter group.
    ASSERT_EQ(lines.size(), 2u) << outcome.out;
    EXPECT_EQ(lines[1].status, c.status) << c.port;
    EXPECT_THAT(lines[1].reason, HasSubstr("port " + c.port)) << c.port;
  }
}

TEST(CheckCommand, SshPortMustBeAPort) {
  OndraRun run;
  // 0 and 65536 lie just outside the range, "22x" shows that a leading number is not enough, and
  // the empty text is a value too, not a missing option.
  for (const char* port : {"0", "65536", "22x", ""}) {
    auto outcome = run.Run({"check", "--ssh-port", port});
    EXPECT_EQ(outcome.status, 1) << port;
    EXPECT_THAT(outcome.err, HasSubstr("--ssh-port takes a port number from 1 to 65535")) << port;
  }
}

// The check's options are its own: given to another command, or before the
// command's name, they are unknown flags.
TEST(CheckCommand, OptionsBelongToTheCheckAlone) {
  OndraRun run;
  run.Write("p.json", R"({"primary_host":"kx.example.com"})");
  // The flags are tried after another command's file, before the command's name, and in the
  // --flag=value form.
  const std::vector<std::vector<std::string>> lines = {
      {"install", "p.json", "--json"}, {"--json", "check"}, {"backup", "--ssh-port=22", "p.json"}};
  for (const auto& args : lines) {
    auto outcome = run.Run(args);
    EXPECT_EQ(outcome.status, 1) << args[0];
    EXPECT_THAT(outcome.err, HasSubstr("unknown flag: --")) << args[0];
    // The refusal has to come before the tool is started, not after a plan has already run.
    EXPECT_TRUE(run.ToolCalls().empty()) << args[0];
  }
}

}  // namespace
}  // namespace ondra::testing
