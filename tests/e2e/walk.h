#pragma once

// Walking the wizard screen by screen: each screen is known by its title,
// the share of the workflow its title shows, and a text of its own, and the
// walk acts on it once it is there.

#include <string>
#include <vector>

#include "e2e/terminal.h"

namespace ondra::e2e {

// One screen of a walk. An action is a key name, or text to type when it
// starts with "=".
struct Visit {
  std::string title;
  int percent = 0;       // the title's "Progress: N%"; 0: not looked at
  std::string marker{};  // a text of the screen's own, for titles that repeat
  std::vector<std::string> actions{};
};

// Arrived tells whether the terminal shows this screen now.
bool Arrived(const Terminal& t, const Visit& visit);

// Walk waits for each screen in turn (up to timeout each) and acts on it.
// It stops at the first screen that does not come and says which, with the
// screen as it was; empty text when every screen came.
std::string Walk(Terminal& t, const std::vector<Visit>& visits,
                 std::chrono::milliseconds timeout = 10s);

}  // namespace ondra::e2e
