#pragma once

// What the discovery tests share: running a screen's command as the program
// would, naming the messages it yields, and a screen's rows as drawn.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/cursor.h"
#include "unit/screens/screen_fit.h"
#include "wizard/common/messages.h"

namespace ondra::wizard::screens::upgrade::discovery_testing {

using ondra::testing::Key;
using screens::testing::CheckedSizes;
using screens::testing::Fits;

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

// "save:key1,key2", "workflow:kxUpgrade", "goto:sshcredentials",
// "exit-subscreens", "next", "prev", "warning", "subscreen", "get:…",
// "clear", "blink", or "?".
inline std::string Describe(const tui::Msg& msg) {
  auto keys = [](const DataStore& values) {
    std::vector<std::string> names;
    for (const auto& [key, value] : values) names.push_back(key);
    return fmt::format("{}", fmt::join(names, ","));
  };
  if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) return "save:" + keys(save->Values);
  if (const auto* get = tui::MsgAs<GetDataMsg>(msg)) {
    return fmt::format("get:{}", fmt::join(get->Values, ","));
  }
  if (const auto* workflow = tui::MsgAs<SetWorkflowMsg>(msg))
    return "workflow:" + workflow->Workflow;
  if (const auto* jump = tui::MsgAs<GoToScreenMsg>(msg)) return "goto:" + jump->ScreenName;
  if (tui::MsgAs<ExitSubscreensMsg>(msg)) return "exit-subscreens";
  if (tui::MsgAs<NextScreenMsg>(msg)) return "next";
  if (tui::MsgAs<PrevScreenMsg>(msg)) return "prev";
  if (tui::MsgAs<GoToWarningScreenMsg>(msg)) return "warning";
  if (tui::MsgAs<GotoSubscreenMsg>(msg)) return "subscreen";
  if (tui::MsgAs<tui::ClearScreenMsg>(msg)) return "clear";
  if (tui::MsgAs<tui::widgets::InitialBlinkMsg>(msg)) return "blink";
  return "?";
}

inline std::vector<std::string> Describe(const std::vector<tui::Msg>& msgs) {
  std::vector<std::string> names;
  for (const auto& msg : msgs) names.push_back(Describe(msg));
  return names;
}

inline std::vector<std::string> Outcome(const tui::Cmd& cmd) { return Describe(RunCmd(cmd)); }

// The first message of this type the command yields; null when none.
template <typename T>
const T* FirstOf(const std::vector<tui::Msg>& msgs) {
  for (const auto& msg : msgs) {
    if (const T* found = tui::MsgAs<T>(msg)) return found;
  }
  return nullptr;
}

// The model after each key in turn; the last key's command.
template <typename M>
tui::Cmd Press(M& model, const std::vector<std::string>& keys) {
  tui::Cmd cmd;
  for (const auto& name : keys) {
    auto [next, out] = model.Update(Key(name));
    model = next;
    cmd = out;
  }
  return cmd;
}

// The view without colours.
template <typename M>
std::string Plain(const M& model, ScreenSize size) {
  return tui::style::StripAnsi(model.View(size));
}

}  // namespace ondra::wizard::screens::upgrade::discovery_testing
