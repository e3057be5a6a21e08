#pragma once

// Helpers of the conversion screens' tests: commands run the way the
// program runs them and named message by message (the screens' own helpers
// are built into another test binary), drawn text without its colours, and
// a simulator set-up that also clears the variables the conversion tests
// set.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/cursor.h"
#include "unit/runner/simulator_env.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::upgrade::convert_testing {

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

inline std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) joined += (joined.empty() ? "" : ",") + part;
  return joined;
}

// "save:key1,key2", "get:key1,key2", "workflow:name", "goto:step",
// "exit-subscreens", "next", "prev", "warning", "subscreen", "quit",
// "clear", "blink", or "?".
inline std::string Describe(const tui::Msg& msg) {
  if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : save->Values) keys.push_back(key);
    return "save:" + Joined(keys);
  }
  if (const auto* get = tui::MsgAs<GetDataMsg>(msg)) return "get:" + Joined(get->Values);
  if (const auto* workflow = tui::MsgAs<SetWorkflowMsg>(msg)) {
    return "workflow:" + workflow->Workflow;
  }
  if (const auto* jump = tui::MsgAs<GoToScreenMsg>(msg)) return "goto:" + jump->ScreenName;
  if (tui::MsgAs<ExitSubscreensMsg>(msg)) return "exit-subscreens";
  if (tui::MsgAs<NextScreenMsg>(msg)) return "next";
  if (tui::MsgAs<PrevScreenMsg>(msg)) return "prev";
  if (tui::MsgAs<GoToWarningScreenMsg>(msg)) return "warning";
  if (tui::MsgAs<GotoSubscreenMsg>(msg)) return "subscreen";
  if (tui::MsgAs<tui::QuitMsg>(msg)) return "quit";
  if (tui::MsgAs<tui::ClearScreenMsg>(msg)) return "clear";
  if (tui::MsgAs<tui::widgets::InitialBlinkMsg>(msg)) return "blink";
  return "?";
}

inline std::vector<std::string> Outcome(const tui::Cmd& cmd) {
  std::vector<std::string> names;
  for (const auto& msg : RunCmd(cmd)) names.push_back(Describe(msg));
  return names;
}

// The model after each key in turn; the last command.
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

// Types text one character at a time, as the keyboard does.
template <typename M>
void Type(M& model, const std::string& text) {
  for (char c : text) Press(model, {std::string(1, c)});
}

inline std::string Plain(const std::string& view) { return tui::style::StripAnsi(view); }

// A drawn screen fills the terminal exactly: as many rows as it is high,
// none wider than it is wide.
inline void ExpectFills(const std::string& view, ScreenSize size) {
  std::string plain = Plain(view);
  std::size_t rows = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = plain.find('\n', start);
    std::string row = plain.substr(start, end == std::string::npos ? end : end - start);
    ++rows;
    EXPECT_LE(tui::style::Width(row), size.width) << "row " << rows << ": " << row;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(rows, static_cast<std::size_t>(size.height)) << plain;
}

// The first row of a drawn screen.
inline std::string TitleRow(const std::string& view) {
  std::string plain = Plain(view);
  return plain.substr(0, plain.find('\n'));
}

// What discovery saves for an installation with every kind of host.
inline DataStore AllHosts() {
  return {{"primary_host", std::string("primary.example.com")},
          {"replica_host", std::string("replica.example.com")},
          {"compiler_hosts", std::vector<std::string>{"c1.example.com", "c2.example.com"}},
          {"primary_postgresql_host", std::string("db.example.com")},
          {"replica_postgresql_host", std::string("dbr.example.com")}};
}

// ... and for one with a primary server alone: the other hosts as the
// empty values discovery stores for them.
inline DataStore OnlyPrimary() {
  return {{"primary_host", std::string("primary.example.com")},
          {"replica_host", std::string()},
          {"compiler_hosts", std::vector<std::string>{}},
          {"primary_postgresql_host", std::string()},
          {"replica_postgresql_host", std::string()}};
}

// SimulatorEnv, with the per-plan scenario and the milestone count cleared
// too and restored afterwards.
class ConvertEnv : public testing_support::SimulatorEnv {
 protected:
  void SetUp() override {
    SimulatorEnv::SetUp();
    for (const char* name : kOwnVariables) saved_.emplace_back(name, platform::GetEnv(name));
    for (const char* name : kOwnVariables) platform::UnsetEnv(name);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        platform::SetEnv(name, *value, true);
      } else {
        platform::UnsetEnv(name);
      }
    }
    SimulatorEnv::TearDown();
  }

 private:
  static const inline std::vector<const char*> kOwnVariables = {"TARROW_SIM_PLAN_SCENARIOS",
                                                                "TARROW_SIM_MILESTONES"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace ondra::wizard::screens::upgrade::convert_testing
