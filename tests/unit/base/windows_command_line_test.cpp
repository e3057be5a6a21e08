#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace ondra::platform {
namespace {

// SplitLikeWindows is how the C runtime of a Windows program splits its
// command line: the reading side that the quoting must satisfy.
std::vector<std::string> SplitLikeWindows(const std::string& line) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      std::size_t count = 0;
      while (i < line.size() && line[i] == '\\') {
        ++count;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        current.append(count / 2, '\\');
        if (count % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(count, '\\');
      }
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
    } else {
      current += c;
      ++i;
    }
  }
  if (inArgument) args.push_back(current);
  return args;
}

TEST(WindowsCommandLine, QuotesEachArgumentSoItIsReadBackWhole) {
  struct Case {
    std::string argument;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"C:\\Program Files\\x", "\"C:\\Program Files\\x\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},  // a backslash before a quote is doubled
      {"C:\\dir with space\\", "\"C:\\dir with space\\\\\""},  // and before the closing one
      {"C:\\no\\space\\", "C:\\no\\space\\"},  // left alone when no quoting is needed
      {"tab\there", "\"tab\there\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"\\\\server\\share", "\\\\server\\share"},
      {"Install-Module OstrandTarrow -SkipPublisherCheck -Force",
       "\"Install-Module OstrandTarrow -SkipPublisherCheck -Force\""},
      {"/qb!", "/qb!"},
      {"pässwörd ü", "\"pässwörd ü\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted) << c.argument;
    const auto back = SplitLikeWindows("program " + QuoteWindowsArgument(c.argument));
    ASSERT_EQ(back.size(), 2u) << c.argument;
    EXPECT_EQ(back[1], c.argument);
  }
}

TEST(WindowsCommandLine, JoinsProgramAndArgumentsInOrder) {
  const std::vector<std::string> args = {"/c", "start", "/min", "", "two words", "end\\"};
  const std::string line = WindowsCommandLine("C:\\Windows\\cmd.exe", args);
  EXPECT_EQ(line, "C:\\Windows\\cmd.exe /c start /min \"\" \"two words\" end\\");
  std::vector<std::string> expected = {"C:\\Windows\\cmd.exe"};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(SplitLikeWindows(line), expected);
}

}  // namespace
}  // namespace ondra::platform
