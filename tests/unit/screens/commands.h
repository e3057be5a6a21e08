#pragma once

// Runs a screen's command the way the program would, flattening sequences
// and batches, and names each message it yields so a test can compare the
// whole order at once.

#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/tea.h"

namespace ondra::wizard::screens::testing {

// Every message the command yields, sequences and batches in their order.
std::vector<tui::Msg> RunCmd(const tui::Cmd& cmd);

// "save:key1,key2", "exit-subscreens", "clear-data", "workflow:kxInstall",
// "goto:version", "next", "prev", "load-session", "warning", "subscreen",
// "get:key1,key2", "quit", "clear", "blink" (a text cursor starts blinking),
// or "?".
std::string Describe(const tui::Msg& msg);
std::vector<std::string> Describe(const std::vector<tui::Msg>& msgs);

// Describe(RunCmd(cmd)).
std::vector<std::string> Outcome(const tui::Cmd& cmd);

using ondra::testing::Key;

// The model's Update result for each key in turn; the last command.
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

}  // namespace ondra::wizard::screens::testing
