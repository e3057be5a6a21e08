#pragma once

namespace ondra::tui::widgets {

// NextId hands out a process-wide unique, positive number. Widgets stamp it on
// the timer messages they schedule so that several widgets of the same kind on
// one screen never consume each other's ticks.
int NextId();

}  // namespace ondra::tui::widgets
