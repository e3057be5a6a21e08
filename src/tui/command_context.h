#pragma once

#include <chrono>

namespace ondra::tui::detail {

// SleepInCommand waits for the duration inside a running command, or less
// when the program that started the command ends; false when cut short.
// Outside a program's command it simply sleeps.
bool SleepInCommand(std::chrono::milliseconds duration);

}  // namespace ondra::tui::detail
