// Completion as the shells themselves do it: the script `ondra completion`
// writes is loaded into a real bash, zsh (interactive, on a pseudo-terminal)
// and fish, which complete a table of command lines in a folder holding a
// parameters file, another file and a folder.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/build_paths.h"
#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::set<std::string>;

struct CompletionCase {
  std::string line;  // up to the cursor
  Words offered;     // each of these is offered
  Words notOffered;  // none of these is
  bool nothing = false;
};

const Words kCommands = {"install", "upgrade", "check", "wizard", "help"};

const CompletionCase kCompletionCases[] = {
    // The command comes after the flags that precede it.
    {"ondra ", kCommands, {"a.json"}},
    {"ondra -d ", kCommands, {"a.json", "folder"}},
    {"ondra --debug ", kCommands, {"a.json"}},
    {"ondra -t user=admin ", kCommands, {"a.json"}},
    {"ondra -t run-as-root -d ", kCommands, {"a.json"}},
    // A flag's value is the user's own: no file, no command.
    {"ondra -t ", {}, {}, true},
    {"ondra install -t ", {}, {}, true},
    {"ondra --tarrow-arg ", {}, {}, true},
    {"ondra check --ssh-port ", {}, {}, true},
    // A parameters file for the commands that take one.
    {"ondra install ", {"a.json"}, {"b.txt", "install", "check"}},
    {"ondra -d install ", {"a.json"}, {"b.txt", "install"}},
    {"ondra check ", {"a.json"}, {"b.txt"}},
    {"ondra install -t user=admin ", {"a.json"}, {"b.txt"}},
    // A command's own options only after its name.
    {"ondra check --", {"--json", "--ssh-port", "--debug"}, {}},
    {"ondra install --", {"--debug", "--tarrow-arg"}, {"--json", "--ssh-port"}},
    {"ondra --", {"--debug"}, {"--json", "--ssh-port"}},
    {"ondra completion ", {"bash", "zsh", "fish", "powershell"}, {"a.json"}},
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The candidates of each case, in order: OUT holds each case's words, then
// "<end>".
std::vector<Words> Candidates(const std::string& out) {
  std::vector<Words> cases(1);
  std::istringstream words(out);
  std::string word;
  while (words >> word) {
    if (word == "<end>") {
      cases.emplace_back();
      continue;
    }
    // zsh and fish show a folder with its slash.
    if (word.size() > 1 && word.back() == '/') word.pop_back();
    cases.back().insert(word);
  }
  cases.pop_back();
  return cases;
}

class Completion : public ::testing::TestWithParam<const char*> {};

TEST_P(Completion, OffersWhatFitsWhereTheCursorIs) {
  const std::string shell = GetParam();
  OndraRun run;
  const fs::path dir = run.dir();
  fs::create_directories(dir / "work" / "folder");
  run.Write("work/a.json", "{}");
  run.Write("work/b.txt", "");
  auto script = run.Run({"completion", shell});
  ASSERT_EQ(script.status, 0) << script.all();
  run.Write("script", script.out);
  std::string lines;
  for (const auto& c : kCompletionCases) lines += c.line + "\n";
  run.Write("cases", lines);

  const fs::path driver =
      fs::path(ondra::test::SourceDir()) / "tests/unit/cli/completion" / ("complete." + shell);
  // Each shell without its start-up files.
  const std::string quiet = shell == "zsh" ? "-f" : shell == "fish" ? "--no-config" : "--norc";
  auto done = platform::RunAndCapture(
      shell,
      {quiet, driver.string(), (dir / "script").string(), (dir / "work").string(),
       (dir / "cases").string(), (dir / "out").string()},
      std::chrono::seconds(90));
  ASSERT_TRUE(done) << done.error().message();
  ASSERT_EQ(done->exitCode, 0) << done->output;
  auto candidates = Candidates(ReadAll(dir / "out"));
  ASSERT_EQ(candidates.size(), std::size(kCompletionCases)) << ReadAll(dir / "out");
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const CompletionCase& c = kCompletionCases[i];
    const Words& got = candidates[i];
    std::string shown;
    for (const auto& word : got) shown += word + " ";
    if (c.nothing) {
      EXPECT_TRUE(got.empty()) << shell << ": \"" << c.line << "\" offers " << shown;
    }
    for (const auto& word : c.offered) {
      EXPECT_TRUE(got.contains(word))
          << shell << ": \"" << c.line << "\" does not offer " << word << "; offers " << shown;
    }
    for (const auto& word : c.notOffered) {
      EXPECT_FALSE(got.contains(word))
          << shell << ": \"" << c.line << "\" offers " << word << "; offers " << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, Completion, ::testing::Values("bash", "zsh", "fish"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ondra::testing
