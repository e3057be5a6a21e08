#pragma once

// Checks that a screen drawn for a terminal size fits it: no line wider than
// the terminal, and exactly as many rows, so the help bar ends on the last.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tui/style/style.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::testing {

// The screen's rows without colours.
inline std::vector<std::string> Rows(const std::string& view) {
  std::string plain = tui::style::StripAnsi(view);
  std::vector<std::string> rows;
  size_t start = 0;
  while (true) {
    size_t end = plain.find('\n', start);
    rows.push_back(plain.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

inline ::testing::AssertionResult Fits(const std::string& view, ScreenSize size) {
  std::vector<std::string> rows = Rows(view);
  if (static_cast<int>(rows.size()) != size.height) {
    return ::testing::AssertionFailure()
           << rows.size() << " rows for a terminal of " << size.height << ":\n"
           << tui::style::StripAnsi(view);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (tui::style::Width(rows[i]) > size.width) {
      return ::testing::AssertionFailure()
             << "row " << i + 1 << " is " << tui::style::Width(rows[i]) << " cells wide, over "
             << size.width << ":\n"
             << tui::style::StripAnsi(view);
    }
  }
  return ::testing::AssertionSuccess();
}

// Both sizes every screen is looked at in.
inline const std::vector<ScreenSize>& CheckedSizes() {
  static const std::vector<ScreenSize> sizes = {{80, 24}, {100, 30}};
  return sizes;
}

// Lines joined back where the word wrap broke them, colours removed.
inline std::string Flat(const std::string& view) {
  std::string flat = tui::style::StripAnsi(view);
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  return flat;
}

}  // namespace ondra::wizard::screens::testing
