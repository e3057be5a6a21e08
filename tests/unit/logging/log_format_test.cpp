/*
 * Checks how log records are shaped and where they are written. FormatRecord gets its time and
 * elapsed seconds as arguments, so its tests need no clock. The Logger tests change process-wide
 * output, format and level, and put the output back to standard output when they finish.
 */
#include "utils/log_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "utils/log.h"

namespace ondra::log {
namespace {

const auto kWhen = std::chrono::system_clock::from_time_t(1769075550);  // 2026-01-22 09:52:30 UTC
// Accepts "Z" or a numeric offset, so the match does not depend on the machine's time zone.
const char* kTimePattern = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d))";

TEST(LogFormat, EachFormShapesARecord) {
  struct Case {
    Format format;
    Level level;
    std::string message;
    std::string pattern;  // a full match of the record
  };
  // A single word stays bare after msg=, while text with spaces is quoted. In the last raw
  // pattern, "\\n" matches a backslash and an "n" inside the message, and the final "\n" matches
  // the real line end.
  const Case cases[] = {
      {Format::Plain, Level::Error, "bare message", "bare message\n"},
      {Format::TimeMessage, Level::Debug, "wizard line",
       std::string(kTimePattern) + " wizard line\n"},
      {Format::KeyValue, Level::Warning, "Invalid flag: a=b=c",
       std::string("time=\"") + kTimePattern + "\" level=warning msg=\"Invalid flag: a=b=c\"\n"},
      {Format::KeyValue, Level::Info, "word",
       std::string("time=\"") + kTimePattern + "\" level=info msg=word\n"},
      {Format::KeyValueDefault, Level::Debug, "two\nlines \"quoted\"",
       std::string("time=\"") + kTimePattern + R"(" level=debug msg="two\\nlines \\"quoted\\""\n)"},
  };
  for (const auto& c : cases) {
    std::string record = FormatRecord(c.format, c.level, c.message, kWhen, std::chrono::seconds(3),
                                      /*toTerminal=*/false);
    EXPECT_TRUE(RE2::FullMatch(record, c.pattern)) << record;
  }
}

TEST(LogFormat, ShortTerminalFormShowsLevelAndSeconds) {
  // The 12 seconds are padded to four digits.
  EXPECT_EQ(FormatRecord(Format::KeyValueDefault, Level::Warning, "careful", kWhen,
                         std::chrono::seconds(12), /*toTerminal=*/true),
            "WARN[0012] careful\n");
}

TEST(Logger, ThresholdDecidesWhatIsWritten) {
  std::string written;
  UseWriter([&](std::string_view text) { written += text; });
  SetFormat(Format::Plain);
  SetLevel(Level::Info);
  // At Info, the debug line is dropped; raising the threshold to Warning then drops the info line,
  // leaving 2, 3 and 5.
  Debug("hidden {}", 1);
  Info("shown {}", 2);
  Warning("shown {}", 3);
  SetLevel(Level::Warning);
  Info("hidden {}", 4);
  Error("shown {}", 5);
  EXPECT_EQ(written, "shown 2\nshown 3\nshown 5\n");
  // The writer holds a reference to the local string, so it must be replaced before the test
  // returns.
  UseStdout();
}

// The reason a run ends undone goes to standard error once, and also to the
// log when the log is elsewhere; whatever the threshold.
TEST(Logger, AReportGoesToStandardErrorAndToALogElsewhere) {
  struct Case {
    const char* name;
    bool toWriter;
    std::string inLog;
  };
  const Case cases[] = {
      {"log on standard output", false, ""},
      {"log elsewhere", true, "why it ended\n"},
  };
  for (const auto& c : cases) {
    std::string written;
    if (c.toWriter) {
      UseWriter([&](std::string_view text) { written += text; });
    } else {
      UseStdout();
    }
    SetFormat(Format::Plain);
    // The report below is of level Error, under this threshold, and must still come out.
    SetLevel(Level::Fatal);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Report(Level::Error, "why it ended");
    // Both captures are taken back in each round, because GoogleTest permits one active capture
    // per stream.
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "why it ended\n") << c.name;
    EXPECT_EQ(out, "") << c.name;
    EXPECT_EQ(written, c.inLog) << c.name;
  }
  UseStdout();
  SetLevel(Level::Info);
}

}  // namespace
}  // namespace ondra::log
