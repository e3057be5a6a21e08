/*
 * Runs the ondra command through OndraRun and compares exit status, standard output and standard
 * error for command lines that print information or fail early. Tests that need files or a missing
 * tool prepare the run's directory first, because the arguments name files relative to it.
 * Table-driven tests make a new OndraRun for each case, so nothing one case leaves behind can
 * affect the next. Where a command must not have got as far as its work, the tests look for the
 * absence of .TProject or of recorded tool calls.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The output is compared whole, so any extra line fails the test. A .TProject in the run's
// directory would mean that more than the version was asked for.
TEST(CommandLine, VersionRunsNoHook) {
  OndraRun run;
  auto outcome = run.Run({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "ondra version v1.3.13\n");
  EXPECT_FALSE(std::filesystem::exists(run.dir() / ".TProject"));
}

TEST(CommandLine, UnknownCommandsAndFlagsFail) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"frobnicate"}, "unknown command \"frobnicate\" for \"ondra\""},
      {{"--frobnicate"}, "unknown flag: --frobnicate"},
      {{"install", "--frobnicate", "p.json"}, "unknown flag: --frobnicate"},
      {{"install", "-x"}, "unknown shorthand flag: 'x' in -x"},
  };
  for (const auto& c : cases) {
    OndraRun run;
    auto outcome = run.Run(c.args);
    EXPECT_EQ(outcome.status, 1) << c.message;
    // Parsing fails before the command sets its logging up: the one line
    // that tells the mistake is still in the start-up key-value form.
    EXPECT_THAT(outcome.err, HasSubstr("level=error msg=\"Error executing command. Error: there "
                                       "was an error while executing cli command: "));
    // Standard output stays empty on a mistake, so a script that reads it does not take an error
    // for a result.
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(CommandLine, HelpAndCompletion) {
  OndraRun run;
  auto help = run.Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("Ostrand Installation Manager (Ondra) is a CLI tool"));
  // Looks for the bare names only, so the layout and wording of the help page can change freely.
  for (const char* command : {"wizard", "install", "upgrade", "convert", "backup", "restore"}) {
    EXPECT_THAT(help.out, HasSubstr(command));
  }
  auto installHelp = run.Run({"help", "install"});
  EXPECT_EQ(installHelp.status, 0);
  EXPECT_THAT(installHelp.out, HasSubstr("documentation/install.md"));

  for (const char* shell : {"bash", "zsh", "fish", "powershell"}) {
    auto script = run.Run({"completion", shell});
    EXPECT_EQ(script.status, 0) << shell;
    // A command name in the script shows that it was filled with this program's commands and is
    // not just an empty frame for the shell.
    EXPECT_THAT(script.out, HasSubstr("upgrade")) << shell;
  }
  // A shell outside the four above is an error, not an empty script with status 0.
  EXPECT_EQ(run.Run({"completion", "tcsh"}).status, 1);
}

TEST(CommandLine, ToolMissingSaysHowToInstallAndFails) {
  OndraRun run;
  // Has to come before Run(), as does writing a valid parameters file: with both in place, the
  // missing tool is the one thing left to fail.
  run.WithoutTool();
  run.Write("params.json", R"({"primary_host":"a.example.test"})");
  auto outcome = run.Run({"install", "params.json"});
  EXPECT_EQ(outcome.status, 1);
  // Here the line has no level=error prefix, unlike a parsing mistake, which is told in the
  // start-up form. The advice on what to do goes to standard output, so each stream is compared
  // whole.
  EXPECT_EQ(outcome.err,
            "Error executing command. Error: there was an error while executing cli command: "
            "Tarrow is not installed Exiting...\n");
  EXPECT_EQ(outcome.out,
            "Tarrow is not installed: install Tarrow (see "
            "https://docs.ostrand.example/docs/tarrow/latest/tarrow_installing.html), make sure "
            "the tarrow command is on your PATH, then run this command again; or run it again "
            "with --force-tarrow to download and install Tarrow now.\n");
  EXPECT_FALSE(std::filesystem::exists(run.dir() / ".TProject"));
}

// Each message is matched as the text right after the fixed opening, and may stop early: the debug
// case gives only the start of the sentence that the first case checks in full.
TEST(CommandLine, ParametersFileErrors) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"no file",
       {"install"},
       "no arguments provided: name the parameters file (a JSON object of the answers, such as "
       "a record the wizard keeps under data/), as in: ondra install parameters.json"},
      {"no file, debug", {"install", "-d"}, "no arguments provided: name the parameters file"},
      {"no file to restore",
       {"restore"},
       "no arguments provided: name the parameters file (a JSON object of the answers, such as "
       "a record the wizard keeps under data/), as in: ondra restore parameters.json"},
      {"no file to upgrade",
       {"upgrade"},
       "no arguments provided: name the parameters file (a JSON object of the answers, such as "
       "a record the wizard keeps under data/), as in: ondra upgrade parameters.json"},
      {"missing", {"install", "missing.json"}, "file does not exist: \"missing.json\""},
      {"directory", {"install", "folder"}, "error reading file \"folder\""},
      {"dangling link", {"backup", "dangling.json"}, "file does not exist: \"dangling.json\""},
  };
  for (const auto& c : cases) {
    OndraRun run;
    std::filesystem::create_directory(run.dir() / "folder");
    // The target nowhere.json is never created, so the link exists but leads nowhere. The error
    // must call it missing and name the link, as the user typed it, while the folder exists and
    // fails only on reading.
    std::filesystem::create_symlink(run.dir() / "nowhere.json", run.dir() / "dangling.json");
    auto outcome = run.Run(c.args);
    EXPECT_EQ(outcome.status, 1) << c.name;
    EXPECT_THAT(outcome.err,
                HasSubstr("there was an error while executing cli command: " + c.message))
        << c.name;
  }
}

TEST(CommandLine, ParametersThatAreNotAnObjectStopTheRun) {
  // Covers text that is no JSON (empty, plain words, a broken object) and valid JSON of the wrong
  // kind (an array, a string). Both kinds must end in the same error.
  for (const char* content : {"", "not json", "[1, 2]", "\"text\"", "{\"a\": }"}) {
    OndraRun run;
    run.Write("params.json", content);
    auto outcome = run.Run({"install", "params.json"});
    EXPECT_EQ(outcome.status, 1) << content;
    EXPECT_THAT(outcome.err, HasSubstr("Error params isnt a JSON: ")) << content;
    EXPECT_THAT(outcome.out, Not(HasSubstr("Kolvex with"))) << content;
    // The tool must not have been called even once, so bad parameters cannot start an
    // installation.
    EXPECT_TRUE(run.ToolCalls().empty()) << content;
  }
}

}  // namespace
}  // namespace ondra::testing
