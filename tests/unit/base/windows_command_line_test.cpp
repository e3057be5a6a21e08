#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
      // Two quotes inside a quoted run are one literal quote, and the run
      // goes on (the C runtime's rule since 2008).
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        current += '"';
        i += 2;
        continue;
      }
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

// What cmd.exe makes of the line of LaunchFor for a batch file, as far as
// the quoting has to hold: the text after "/s /c" loses its outer quotes;
// %name% expands (only the empty substring "%cd:~,%" is expected, anything
// else would be a variable read from the argument); outside double quotes
// & | < > ( ) ^ are syntax. The result is what the script's %* holds, or
// an explanation of where the reading went astray.
struct CmdReading {
  std::string script;
  std::string rest;
  std::string fault;
};

CmdReading ReadLikeCmd(const std::string& line) {
  CmdReading reading;
  const std::string prefix = "cmd.exe /d /e:ON /v:OFF /s /c \"";
  if (!line.starts_with(prefix) || !line.ends_with('"')) {
    reading.fault = "not a cmd.exe line";
    return reading;
  }
  const std::string body = line.substr(prefix.size(), line.size() - prefix.size() - 1);
  std::string expanded;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      expanded += body[i];
      continue;
    }
    const std::size_t close = body.find('%', i + 1);
    if (close == std::string::npos) {
      expanded += '%';
      continue;
    }
    const std::string name = body.substr(i + 1, close - i - 1);
    if (name.empty()) {
      expanded += '%';  // the second % starts the next look
      continue;
    }
    if (name != "cd:~,") {
      reading.fault = "expands %" + name + "%";
      return reading;
    }
    i = close;
  }
  bool quoted = false;
  for (char c : expanded) {
    if (c == '"') quoted = !quoted;
    if (!quoted && std::string_view("&|<>()^").find(c) != std::string_view::npos) {
      reading.fault = std::string("reads ") + c + " as syntax";
      return reading;
    }
  }
  const auto args = SplitLikeWindows(expanded);
  if (args.empty() || expanded[0] != '"') {
    reading.fault = "no quoted script";
    return reading;
  }
  reading.script = args[0];
  const std::size_t scriptEnd = expanded.find('"', 1);
  reading.rest = expanded.substr(scriptEnd + 1);
  return reading;
}

TEST(WindowsCommandLine, BatchFilesAreToldByTheirExtensionAsWindowsOpensThem) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\tools\\tarrow.cmd", true},      {"C:\\tools\\tarrow.BAT", true},
      {"C:\\tools\\tarrow.Cmd. . .", true}, {"C:\\tools\\tarrow.bat  ", true},
      {"C:\\tools\\tarrow.exe", false},     {"C:\\tools\\tarrow.cmd.exe", false},
      {"C:\\tools\\tarrowcmd", false},      {"cmd", false},
  };
  for (const auto& [program, batch] : cases) EXPECT_EQ(IsBatchFile(program), batch) << program;
}

TEST(WindowsCommandLine, AProgramIsStartedItselfWithItsArgumentsQuoted) {
  auto launch = LaunchFor("C:\\tools\\tarrow.exe", {"plan", "a&b"}, "C:\\windows\\system32");
  ASSERT_TRUE(launch) << launch.error().message();
  EXPECT_EQ(launch->application, "C:\\tools\\tarrow.exe");
  EXPECT_EQ(launch->commandLine, "C:\\tools\\tarrow.exe plan a&b");
}

TEST(WindowsCommandLine, EveryBatchArgumentReachesTheScriptWholeAndLiteral) {
  const std::string script = "C:\\Program Files (x86)\\Ostrand & Co\\tarrow.cmd";
  struct Case {
    std::string argument;
    std::string written;  // as it stands on the line, "" to check the reading only
  };
  const Case cases[] = {
      {"plan", "plan"},
      {"--no-host-key-check", "--no-host-key-check"},
      {"C:\\work\\.TProject", "C:\\work\\.TProject"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"pw&echo INJECTED>C:\\users\\public\\injected.txt&rem ",
       "\"pw&echo INJECTED>C:\\users\\public\\injected.txt&rem \""},
      {"say \"hi\" & go", "\"say \"\"hi\"\" & go\""},
      {"%PATH%", "\"%%cd:~,%PATH%%cd:~,%\""},
      {"100%", "\"100%%cd:~,%\""},
      {"a\\\"b", "\"a\\\\\"\"b\""},
      {"ends\\", "\"ends\\\\\""},
      {"!USERNAME!^", "\"!USERNAME!^\""},
      {"pässwörd", "\"pässwörd\""},
      {R"({"console_password":"p&w|d<x>y^z%TEMP%!a!\"(q) r","hosts":["a & b","(c)|d"]})", ""},
      {"\"", ""},
      {"\"\"&\"", ""},
      {"^\"^&\"^", ""},
      {"\\\"&calc \\", ""},
      {"%%", ""},
      {"%cd:~,%", ""},
      {"\t tab", ""},
  };
  std::vector<std::string> all;
  for (const auto& c : cases) {
    auto launch = LaunchFor(script, {c.argument}, "C:\\windows\\system32");
    ASSERT_TRUE(launch) << c.argument << ": " << launch.error().message();
    EXPECT_EQ(launch->application, "C:\\windows\\system32\\cmd.exe");
    const CmdReading reading = ReadLikeCmd(launch->commandLine);
    ASSERT_EQ(reading.fault, "") << c.argument << " in " << launch->commandLine;
    EXPECT_EQ(reading.script, script);
    if (!c.written.empty()) {
      EXPECT_EQ(launch->commandLine,
                "cmd.exe /d /e:ON /v:OFF /s /c \"\"" + script + "\" " + c.written + "\"");
    }
    // A program the script hands %* to splits it back into the argument.
    EXPECT_EQ(SplitLikeWindows("program" + reading.rest),
              (std::vector<std::string>{"program", c.argument}))
        << c.argument;
    all.push_back(c.argument);
  }
  // All of them on one line, in order.
  auto launch = LaunchFor(script, all, "C:\\windows\\system32");
  ASSERT_TRUE(launch) << launch.error().message();
  const CmdReading reading = ReadLikeCmd(launch->commandLine);
  ASSERT_EQ(reading.fault, "") << launch->commandLine;
  std::vector<std::string> expected = {"program"};
  expected.insert(expected.end(), all.begin(), all.end());
  EXPECT_EQ(SplitLikeWindows("program" + reading.rest), expected);
}

TEST(WindowsCommandLine, WhatCannotBePassedWholeIsRefusedBeforeAnythingStarts) {
  const std::string script = "C:\\tools\\tarrow.bat";
  struct Case {
    std::string program;
    std::string argument;
    std::string error;
  };
  const Case cases[] = {
      {script, "pw\nrem", "cannot pass an argument holding a line break to the batch file"},
      {script, "pw\rrem", "cannot pass an argument holding a line break to the batch file"},
      {script, std::string("pw\0rem", 6), "cannot pass an argument holding a NUL character"},
      {"C:\\tools\\tarrow.exe", std::string("pw\0rem", 6),
       "cannot pass an argument holding a NUL character"},
      {"C:\\100%\\tarrow.cmd", "plan", "cmd.exe cannot quote its path"},
      {"C:\\tools\\x\".cmd", "plan", "cmd.exe cannot quote its path"},
      {script, std::string(8200, 'x'), "longer than the 8191 characters cmd.exe reads"},
  };
  for (const auto& c : cases) {
    auto launch = LaunchFor(c.program, {"plan", c.argument}, "C:\\windows\\system32");
    ASSERT_FALSE(launch) << c.program;
    EXPECT_NE(launch.error().message().find(c.error), std::string::npos)
        << launch.error().message();
    // The argument itself, a secret perhaps, is never quoted in the error.
    if (c.argument.size() > 4) {
      EXPECT_EQ(launch.error().message().find(c.argument.substr(0, 4)), std::string::npos);
    }
  }
  // Within the limit it runs: the line's length is counted as cmd counts it.
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "ä";
  auto launch = LaunchFor(script, {wide}, "C:\\windows\\system32");
  EXPECT_TRUE(launch) << launch.error().message();
}

}  // namespace
}  // namespace ondra::platform
