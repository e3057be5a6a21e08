#include "tui/tea.h"

#include "tui/command_context.h"

namespace ondra::tui {

Cmd Quit() {
  return [] { return Msg(QuitMsg{}); };
}

Cmd ClearScreen() {
  return [] { return Msg(ClearScreenMsg{}); };
}

namespace {
std::vector<Cmd> WithoutEmpty(std::vector<Cmd> cmds) {
  std::vector<Cmd> kept;
  for (auto& cmd : cmds) {
    if (cmd) kept.push_back(std::move(cmd));
  }
  return kept;
}
}  // namespace

Cmd Ready(Msg msg) { return ReadyCmd{std::move(msg)}; }

bool IsReady(const Cmd& cmd) { return cmd.target<ReadyCmd>() != nullptr; }

Cmd Batch(std::vector<Cmd> cmds) {
  auto kept = WithoutEmpty(std::move(cmds));
  if (kept.empty()) return {};
  if (kept.size() == 1) return kept.front();
  return Ready(BatchMsg{std::move(kept)});
}

Cmd Sequence(std::vector<Cmd> cmds) {
  auto kept = WithoutEmpty(std::move(cmds));
  if (kept.empty()) return {};
  return Ready(SequenceMsg{std::move(kept)});
}

Cmd Tick(std::chrono::milliseconds after,
         std::function<Msg(std::chrono::system_clock::time_point)> make) {
  return [after, make] {
    // A timer of a program that has ended yields nothing, so it neither
    // keeps the program's exit waiting nor reaches a model that has gone.
    if (!detail::SleepInCommand(after)) return Msg();
    return make(std::chrono::system_clock::now());
  };
}

}  // namespace ondra::tui
