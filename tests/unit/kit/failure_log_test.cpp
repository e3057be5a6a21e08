// The log box of the failure pages: where it opens, and that a resize keeps
// the line at its top.

#include "wizard/utils/runScreen/failureLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/style/style.h"

namespace ondra::wizard::runkit {
namespace {

// A wrapped row without its styles and the rendering's margin.
std::string Row(const FailureLog& log, std::size_t index) {
  std::string row = tui::style::StripAnsi(std::string(log.Content()[index]));
  return row.substr(std::min(row.size(), row.find_first_not_of(' ')));
}

// Long lines, each named by its number, so that a narrower box wraps them.
std::vector<std::string> Lines(std::size_t count, const std::vector<std::string>& error = {},
                               std::size_t errorAt = 0) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == errorAt) lines.insert(lines.end(), error.begin(), error.end());
    lines.push_back("Notice: line " + std::to_string(i) +
                    " of a plan run, long enough to be wrapped in a narrow box of the page");
  }
  return lines;
}

// The tool's error block: the box opens on its first line, not on the
// fragment under it that the end of the log would show.
TEST(FailureLog, OpensAtTheFirstErrorLine) {
  struct Case {
    const char* name;
    std::vector<std::string> error;
    std::string top;  // the row the box opens on; empty: the end
  };
  const Case cases[] = {
      {"tool error", {"Error: invalid value \"x\"", "│  for argument \"--params\""}, "Error:"},
      {"framed", {"│ ERROR unreachable host"}, "│ ERROR"},
      {"first of two", {"error: first", "Error: second"}, "error: first"},
      {"none", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailureLog log(Lines(40, c.error, 10));
    log.Resize(60, 12);
    const std::size_t rows = log.Content().size();
    if (c.top.empty()) {
      EXPECT_EQ(log.Offset() + 10, rows);  // the last rows: 12 less border
    } else {
      EXPECT_TRUE(Row(log, log.Offset()).starts_with(c.top)) << Row(log, log.Offset());
    }
  }
}

// A resize wraps the lines again and keeps the line that was at the top at
// the top: at the error line, and wherever the user scrolled to.
TEST(FailureLog, AResizeKeepsTheLineAtTheTop) {
  FailureLog log(Lines(60, {"Error: the plan failed on kx.example.com"}, 30));
  log.Resize(60, 12);
  ASSERT_TRUE(Row(log, log.Offset()).starts_with("Error: the plan failed"));
  log.Resize(40, 14);
  EXPECT_TRUE(Row(log, log.Offset()).starts_with("Error: the plan failed"))
      << Row(log, log.Offset());
  log.Resize(120, 14);
  EXPECT_TRUE(Row(log, log.Offset()).starts_with("Error: the plan failed"))
      << Row(log, log.Offset());

  for (int i = 0; i < 7; ++i) log.Scroll(ondra::testing::Key("down"));
  std::string top = Row(log, log.Offset());
  ASSERT_TRUE(top.starts_with("Notice: line ")) << top;
  const std::string line = top.substr(0, top.find(" of a plan")) + " ";
  log.Resize(40, 14);
  EXPECT_TRUE(Row(log, log.Offset()).starts_with(line)) << Row(log, log.Offset());
  // A frame drawn for a width it was not resized to shows the same line.
  EXPECT_NE(tui::style::StripAnsi(log.View(50, 14)).find(line), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard::runkit
