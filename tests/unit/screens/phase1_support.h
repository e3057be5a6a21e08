#pragma once

// What the planning screens' tests share: feeding stored answers, reading
// the saved map, and looking at a view as the user would.

#include <any>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::testing {

inline constexpr ScreenSize k80x24{80, 24};
inline constexpr ScreenSize k100x30{100, 30};

template <typename M>
M Receiving(M model, DataStore values) {
  return model.Update(ReceiveDataMsg{std::move(values)}).first;
}

// The model after the terminal reported this size.
template <typename M>
M Sized(M model, ScreenSize size) {
  return model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
}

// The values of the first save the command yields; fails when none.
inline DataStore SavedBy(const tui::Cmd& cmd) {
  for (const tui::Msg& msg : RunCmd(cmd)) {
    if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) return save->Values;
  }
  ADD_FAILURE() << "no save";
  return {};
}

inline std::vector<std::string> Lines(const std::string& view) {
  std::vector<std::string> lines;
  std::istringstream in(tui::style::StripAnsi(view));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The screen fills the terminal exactly: no line wider than it, and the
// help bar on its last row.
inline void ExpectFits(const std::string& view, ScreenSize size) {
  std::vector<std::string> lines = Lines(view);
  EXPECT_EQ(static_cast<int>(lines.size()), size.height) << tui::style::StripAnsi(view);
  for (const auto& line : lines) {
    EXPECT_LE(tui::style::Width(line), size.width) << line;
  }
}

// The title line: the title, then the progress ending at the right edge.
inline std::string TitleLine(const std::string& title, const std::string& progress, int width) {
  return title + std::string(static_cast<size_t>(width) - title.size() - progress.size(), ' ') +
         progress;
}

}  // namespace ondra::wizard::screens::testing
