/*
 * Turns a screen's command into a flat list of messages and gives them short names for tests to
 * compare. RunCmd collects the messages by walking nested commands, Describe names them, and
 * Outcome does both. Commands run directly on the calling thread, so the order is repeatable, but
 * one that blocks also blocks the test.
 */
#include "commands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"

namespace ondra::wizard::screens::testing {

namespace {

// Goes depth first, so messages from a nested sequence appear where that sequence stood. Batches
// are walked in listed order too. An empty command or a message without a value adds nothing.
void Collect(const tui::Cmd& cmd, std::vector<tui::Msg>& out) {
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

// Keys come in the store's own iteration order, which the expected "save:" texts must follow.
std::string Keys(const DataStore& values) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values) keys.push_back(key);
  return fmt::format("{}", fmt::join(keys, ","));
}

}  // namespace

std::vector<tui::Msg> RunCmd(const tui::Cmd& cmd) {
  std::vector<tui::Msg> out;
  Collect(cmd, out);
  return out;
}

std::string Describe(const tui::Msg& msg) {
  if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) return "save:" + Keys(save->Values);
  if (const auto* get = tui::MsgAs<GetDataMsg>(msg)) {
    // Unlike saved keys, requested keys keep the order in which the screen listed them.
    return fmt::format("get:{}", fmt::join(get->Values, ","));
  }
  if (const auto* workflow = tui::MsgAs<SetWorkflowMsg>(msg)) {
    return "workflow:" + workflow->Workflow;
  }
  if (const auto* jump = tui::MsgAs<GoToScreenMsg>(msg)) return "goto:" + jump->ScreenName;
  if (tui::MsgAs<ExitSubscreensMsg>(msg)) return "exit-subscreens";
  if (tui::MsgAs<NextScreenMsg>(msg)) return "next";
  if (tui::MsgAs<ClearDataMsg>(msg)) return "clear-data";
  if (tui::MsgAs<PrevScreenMsg>(msg)) return "prev";
  if (tui::MsgAs<ReturnToLoadSessionMsg>(msg)) return "load-session";
  if (tui::MsgAs<GoToWarningScreenMsg>(msg)) return "warning";
  if (tui::MsgAs<GotoSubscreenMsg>(msg)) return "subscreen";
  if (tui::MsgAs<tui::QuitMsg>(msg)) return "quit";
  if (tui::MsgAs<tui::ClearScreenMsg>(msg)) return "clear";
  if (tui::MsgAs<tui::widgets::InitialBlinkMsg>(msg)) return "blink";
  // A message type without a name here still takes a place in the list, so an unexpected one makes
  // a comparison fail.
  return "?";
}

std::vector<std::string> Describe(const std::vector<tui::Msg>& msgs) {
  std::vector<std::string> names;
  for (const auto& msg : msgs) names.push_back(Describe(msg));
  return names;
}

std::vector<std::string> Outcome(const tui::Cmd& cmd) { return Describe(RunCmd(cmd)); }

}  // namespace ondra::wizard::screens::testing
