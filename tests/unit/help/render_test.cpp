#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "wizard/components/kx/helpScreens/assets.h"

namespace ondra::wizard::helpScreens {
namespace {

// The help screen shows each page through the Markdown renderer at the
// terminal's width: every page must render, keep its heading and fit.
TEST(HelpRenderTest, EveryPageRendersWithinTheTerminalWidth) {
  for (int width : {60, 100}) {
    tui::markdown::Options options;
    options.style = tui::markdown::StyleName::Plain;
    options.wordWrap = width;
    options.margin = 0;
    for (auto name : AssetNames()) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(width));
      const std::string page = *Asset(name);
      auto rendered = tui::markdown::Render(page, options);
      ASSERT_TRUE(rendered) << rendered.error().message();
      const std::string heading = page.substr(3, page.find('\n') - 3);
      EXPECT_NE(rendered->find(heading), std::string::npos) << *rendered;
      std::istringstream lines(*rendered);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(tui::style::Width(line), width) << line;
      }
    }
  }
}

}  // namespace
}  // namespace ondra::wizard::helpScreens
