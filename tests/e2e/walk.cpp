/*
 * Polls the terminal until a screen matches, then sends its actions and moves to the next.
 */
#include "e2e/walk.h"

namespace ondra::e2e {

bool Arrived(const Terminal& t, const Visit& visit) {
  const std::string title = t.Line(0);
  if (title.rfind(visit.title, 0) != 0) return false;
  // The closing "%" keeps 5 from matching "Progress: 50%".
  if (visit.percent > 0 &&
      title.find("Progress: " + std::to_string(visit.percent) + "%") == std::string::npos) {
    return false;
  }
  // An empty marker is found in any text, so it adds no condition.
  return t.Screen().find(visit.marker) != std::string::npos;
}

std::string Walk(Terminal& t, const std::vector<Visit>& visits, std::chrono::milliseconds timeout) {
  for (const Visit& visit : visits) {
    if (!t.WaitFor([&] { return Arrived(t, visit); }, timeout)) {
      return "waiting for \"" + visit.title + "\" at " + std::to_string(visit.percent) +
             "% showing \"" + visit.marker + "\"; the screen:\n" + t.Screen();
    }
    for (const std::string& action : visit.actions) {
      // "=enter" types the word; "enter" presses the key.
      if (action.rfind('=', 0) == 0) {
        t.Type(action.substr(1));
      } else {
        t.SendKey(action);
      }
    }
  }
  return "";
}

}  // namespace ondra::e2e
