#pragma once

// A stand-in screen that writes what happens to it into a journal shared by
// all its copies, and answers nothing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/common/messages.h"
#include "wizard/mainModel.h"

namespace ondra::wizard::testing {

struct Journal {
  std::vector<std::string> events;
  void Clear() { events.clear(); }
};

struct FakeScreen {
  std::string name;
  std::shared_ptr<Journal> journal;
  // Sent as a data request by Init; empty means Init returns no command.
  std::vector<std::string> keys{"toggled_controls_state"};
  // Returned from Update on every GetDataMsg (tests the batch).
  tui::Cmd onGetData{};
  DataStore received{};

  tui::Cmd Init() {
    journal->events.push_back(name + " init");
    return keys.empty() ? tui::Cmd{} : GetDataCmd(keys);
  }

  std::pair<FakeScreen, tui::Cmd> Update(const tui::Msg& msg) {
    if (auto* reply = tui::MsgAs<ReceiveDataMsg>(msg)) {
      journal->events.push_back(name + " receive");
      received = reply->Values;
    }
    if (tui::MsgAs<GetDataMsg>(msg)) return {*this, onGetData};
    return {*this, {}};
  }

  std::string View() const { return name; }
};

// Delivers a message to the model the way the program does, then runs the
// commands that come back, one at a time, feeding their messages in too.
inline void RunCommand(mainModel& model, const tui::Cmd& cmd);

inline void Deliver(mainModel& model, const tui::Msg& msg) {
  auto [next, cmd] = model.Update(msg);
  model = std::move(next);
  RunCommand(model, cmd);
}

inline void RunCommand(mainModel& model, const tui::Cmd& cmd) {
  if (!cmd) return;
  tui::Msg msg = cmd();
  if (auto* batch = tui::MsgAs<tui::BatchMsg>(msg)) {
    for (const auto& each : batch->cmds) RunCommand(model, each);
  } else if (auto* sequence = tui::MsgAs<tui::SequenceMsg>(msg)) {
    for (const auto& each : sequence->cmds) RunCommand(model, each);
  } else if (msg.has_value()) {
    Deliver(model, msg);
  }
}

}  // namespace ondra::wizard::testing
