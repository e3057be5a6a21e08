#pragma once

// Helpers of the upgrade run's tests: commands run the way the program runs
// them and named message by message (the screens' own helpers are built into
// another test binary), and the fit checks of the screen tests.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "unit/screens/screen_fit.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::upgrade::run_testing {

using ondra::testing::Key;

inline void Collect(const tui::Cmd& cmd, std::vector<tui::Msg>& out) {
  if (!cmd) return;
  tui::Msg msg = cmd();
  if (const auto* seq = tui::MsgAs<tui::SequenceMsg>(msg)) {
    for (const auto& inner : seq->cmds) Collect(inner, out);
  } else if (const auto* batch = tui::MsgAs<tui::BatchMsg>(msg)) {
    for (const auto& inner : batch->cmds) Collect(inner, out);
  } else if (msg.has_value()) {
    out.push_back(std::move(msg));
  }
}

// Every message the command yields, sequences and batches in their order.
inline std::vector<tui::Msg> RunCmd(const tui::Cmd& cmd) {
  std::vector<tui::Msg> out;
  Collect(cmd, out);
  return out;
}

// "save:key1,key2", "get:key1,key2", "workflow:name", "goto:name",
// "exit-subscreens", "clear-data", "prev", "warning", "subscreen", "clear",
// or "?".
inline std::string Describe(const tui::Msg& msg) {
  if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : save->Values) keys.push_back(key);
    return fmt::format("save:{}", fmt::join(keys, ","));
  }
  if (const auto* get = tui::MsgAs<GetDataMsg>(msg)) {
    return fmt::format("get:{}", fmt::join(get->Values, ","));
  }
  if (const auto* workflow = tui::MsgAs<SetWorkflowMsg>(msg))
    return "workflow:" + workflow->Workflow;
  if (const auto* jump = tui::MsgAs<GoToScreenMsg>(msg)) return "goto:" + jump->ScreenName;
  if (tui::MsgAs<ExitSubscreensMsg>(msg)) return "exit-subscreens";
  if (tui::MsgAs<ClearDataMsg>(msg)) return "clear-data";
  if (tui::MsgAs<PrevScreenMsg>(msg)) return "prev";
  if (tui::MsgAs<GoToWarningScreenMsg>(msg)) return "warning";
  if (tui::MsgAs<GotoSubscreenMsg>(msg)) return "subscreen";
  if (tui::MsgAs<tui::ClearScreenMsg>(msg)) return "clear";
  return "?";
}

inline std::vector<std::string> Outcome(const tui::Cmd& cmd) {
  std::vector<std::string> names;
  for (const auto& msg : RunCmd(cmd)) names.push_back(Describe(msg));
  return names;
}

// The one screen a go-to-sub-screen command pushes; none for any other.
inline tui::Model PushedScreen(const tui::Cmd& cmd) {
  auto msgs = RunCmd(cmd);
  if (msgs.size() != 1) return {};
  const auto* push = tui::MsgAs<GotoSubscreenMsg>(msgs.front());
  return push ? push->Subscreen : tui::Model();
}

// The drawing's words, one blank between each: a text found in it reads
// the same however the lines were wrapped and indented.
inline std::string Words(const std::string& view) {
  std::string words;
  for (char c : tui::style::StripAnsi(view)) {
    const bool blank = c == ' ' || c == '\n';
    if (blank && (words.empty() || words.back() == ' ')) continue;
    words += blank ? ' ' : c;
  }
  return words;
}

using screens::testing::CheckedSizes;
using screens::testing::Fits;
using screens::testing::Flat;
using screens::testing::Rows;

}  // namespace ondra::wizard::screens::upgrade::run_testing
