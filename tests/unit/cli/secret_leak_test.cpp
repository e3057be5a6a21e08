// Broken parameters files must never bring the console password to the
// screen or a log: not through the parser's error, not through the masked
// parameters line, with or without --debug.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kPassword = "Qv7Xj2Kp9Wz";

// Every 4-byte run of the password found in the text, so that a password
// cut short by a parse error still counts.
std::vector<std::string> PasswordRuns(const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i + 4 <= kPassword.size(); ++i) {
    std::string run(kPassword.substr(i, 4));
    if (text.find(run) != std::string::npos) found.push_back(run);
  }
  return found;
}

std::string WithPassword(std::string text) {
  auto at = text.find("PW");
  return text.replace(at, 2, kPassword);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file the run left, except the parameters file itself and the
// simulator's record of what the tool was handed (the tool must get it).
void ExpectNoPasswordInFiles(const OndraRun& run, const std::string& label) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dir())) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (name == "params.json" || name.starts_with("tool-calls.jsonl")) continue;
    EXPECT_THAT(PasswordRuns(FileText(entry.path())), ::testing::IsEmpty())
        << label << ": " << entry.path();
  }
}

struct BrokenFile {
  const char* name;
  std::string params;  // "PW" stands for the password
  std::string error;   // what the fatal line says after "Error params isnt a JSON: "
};

TEST(SecretLeak, ABrokenParametersFileNeverShowsThePassword) {
  const BrokenFile cases[] = {
      {"missing closing quote", R"({"primary_host":"h1", "console_password":"PW})",
       "syntax error at line 1, column 55: unterminated string"},
      {"missing colon", R"({"primary_host":"h1","console_password" "PW"})",
       "syntax error at line 1, column 53: unexpected string literal"},
      {"repeated key", R"({"primary_host":"h1","console_password":"console_password":"PW"})",
       "syntax error at line 1, column 59: unexpected ':'"},
      {"text before the value", R"({"console_password":x"console_password" :"PW"})",
       "syntax error at line 1, column 21: invalid literal"},
      {"single quotes", R"({'primary_host':'h1','console_password':'PW'})",
       "syntax error at line 1, column 2: invalid literal"},
      {"control character", "{\"primary_host\":\"h1\",\n\"console_password\":\"PW\x01\"}",
       "syntax error at line 2, column 32: unescaped control character in a string"},
      {"line end inside the value", "{\"console_password\":\"Qv7Xj\nPW\"}",
       "syntax error at line 1, column 27: unescaped control character in a string"},
      {"invalid escape", R"({"console_password":"PW\q"})",
       "syntax error at line 1, column 34: invalid escape in a string"},
      {"invalid UTF-8", "{\"console_password\":\"PW\xff\"}",
       "syntax error at line 1, column 33: invalid UTF-8 in a string"},
      {"truncated file", R"({"primary_host":"h1","console_password":"PW)",
       "syntax error at line 1, column 53: unterminated string"},
      {"garbage after the object", R"({"console_password":"PW"} PW)",
       "syntax error at line 1, column 36: invalid literal"},
      // The decoder would stop at the NUL and the masker read on.
      {"text after a NUL byte",
       std::string("{}\0", 3) + R"("console_password":x"console_password" :"PW"})",
       "syntax error at line 1, column 3: unexpected NUL byte"},
  };
  for (const auto& c : cases) {
    for (bool debug : {false, true}) {
      std::string label = std::string(c.name) + (debug ? " (debug)" : "");
      OndraRun run;
      run.Write("params.json", WithPassword(c.params));
      std::vector<std::string> args{"install", "params.json"};
      if (debug) args.push_back("--debug");
      auto outcome = run.Run(args);
      EXPECT_EQ(outcome.status, 1) << label << "\n" << outcome.all();
      EXPECT_THAT(outcome.err, HasSubstr("Error params isnt a JSON: " + c.error)) << label;
      // The error is all there is to say: no line about the run comes first.
      EXPECT_THAT(outcome.all(), ::testing::Not(HasSubstr("Kolvex with"))) << label;
      EXPECT_THAT(PasswordRuns(outcome.out), ::testing::IsEmpty()) << label << "\n" << outcome.out;
      EXPECT_THAT(PasswordRuns(outcome.err), ::testing::IsEmpty()) << label << "\n" << outcome.err;
      ExpectNoPasswordInFiles(run, label);
      EXPECT_TRUE(run.ToolCalls().empty()) << label;
    }
  }
}

// The tool echoes what it was given (the simulator's "echo" plan): the
// console shows none of it in the clear.
TEST(SecretLeak, ValidTextsAndRefusedToolArgumentsNeverShowThePassword) {
  struct Case {
    const char* name;
    std::string params;
    std::vector<std::string> flags;
    std::string command = "install";
  };
  const Case cases[] = {
      {"echoed by the tool", R"({"primary_host":"h1","console_password":"PW"})", {}},
      {"echoed with escapes", R"({"primary_host":"h1","console_password":"\"PW\\"})", {}},
      // Go's encoder writes '&' as "\u0026": no literal form of it is in the line.
      {"echoed as Go writes it", R"({"primary_host":"h1","console_password":"PW&<x>"})", {}},
      {"escapes mixed in the file",
       R"({"primary_host":"h1","console_password":"\u0051v7Xj2Kp9Wz&"})",
       {}},
      {"echoed by the upgrade",
       R"({"primary_host":"h1","version":"2025.8.0","console_password":"PW"})",
       {"-t", WithPassword("password=PW")},
       "upgrade"},
      {"key given twice", R"({"console_password":"x", "console_password" : "PW"})", {}},
      {"escaped key", R"({"console\u005fpassword":"PW"})", {}},
      {"password in a tool argument with two '='",
       R"({"primary_host":"h1"})",
       {"-t", WithPassword("password=PW=x")}},
      {"password ending in '='", R"({"primary_host":"h1"})", {"-t", WithPassword("password=PW=")}},
      {"password as a tool argument",
       R"({"primary_host":"h1"})",
       {"-t", WithPassword("password=PW")}},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("params.json",
              c.params.find("PW") == std::string::npos ? c.params : WithPassword(c.params));
    run.SetEnv("TARROW_SIM_SCENARIO", "echo");
    std::vector<std::string> args{c.command, "params.json", "--debug"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto outcome = run.Run(args);
    EXPECT_THAT(outcome.out, HasSubstr("Parameters: {")) << c.name;
    EXPECT_EQ(outcome.status, 0) << c.name << "\n" << outcome.all();
    EXPECT_THAT(PasswordRuns(outcome.all()), ::testing::IsEmpty()) << c.name << "\n"
                                                                   << outcome.all();
    ExpectNoPasswordInFiles(run, c.name);
  }
}

// A console password written as a number is a password all the same.
TEST(SecretLeak, ANumericConsolePasswordIsNeverShown) {
  OndraRun run;
  run.Write("params.json", R"({"primary_host":"h1","console_password":9081726354})");
  run.SetEnv("TARROW_SIM_SCENARIO", "echo");
  auto outcome = run.Run({"install", "params.json", "--debug"});
  EXPECT_EQ(outcome.status, 0) << outcome.all();
  EXPECT_THAT(outcome.out, HasSubstr("Parameters: {"));
  EXPECT_THAT(outcome.all(), ::testing::Not(HasSubstr("9081726354"))) << outcome.all();
}

TEST(SecretLeak, ARefusedToolArgumentIsNamedWithoutItsValue) {
  OndraRun run;
  run.Write("params.json", R"({"primary_host":"h1"})");
  auto outcome = run.Run({"install", "params.json", "-t", "password=Hunter2=x"});
  EXPECT_EQ(outcome.status, 0) << outcome.all();
  EXPECT_THAT(outcome.out, HasSubstr("Invalid flag: password=… (only one \"=\" is allowed)\n"));
  EXPECT_THAT(outcome.all(), ::testing::Not(HasSubstr("Hunter2")));
}

std::string Nested(std::size_t depth) {
  // The object is the first level; depth - 1 arrays inside it.
  return R"({"primary_host":"h1","x":)" + std::string(depth - 1, '[') +
         std::string(depth - 1, ']') + "}";
}

TEST(DeepJson, ParametersNestedBeyondTheLimitEndWithAClearError) {
  struct Case {
    std::size_t depth;
    int status;
  };
  for (const auto& c : {Case{64, 0}, Case{65, 1}, Case{100'000, 1}}) {
    OndraRun run;
    run.Write("params.json", Nested(c.depth));
    auto outcome = run.Run({"install", "params.json"});
    EXPECT_EQ(outcome.status, c.status) << c.depth << "\n" << outcome.all().substr(0, 2000);
    if (c.status != 0) {
      EXPECT_THAT(outcome.err,
                  HasSubstr("Error params isnt a JSON: JSON nested deeper than 64 levels at line "
                            "1, column 89"))
          << c.depth;
      EXPECT_LT(outcome.all().size(), 2000u) << "the text is not echoed";
    }
  }
}

}  // namespace
}  // namespace ondra::testing
