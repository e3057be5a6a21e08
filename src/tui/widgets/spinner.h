#pragma once

// A spinner: frames shown in turn at a fixed rate, driven by its own ticks.

#include <string>
#include <utility>
#include <vector>

#include "tui/style/style.h"
#include "tui/tea.h"

namespace ondra::tui::widgets {

struct SpinnerFrames {
  std::vector<std::string> frames;
  int fps = 10;
};

SpinnerFrames LineSpinner();  // | / - \ .
SpinnerFrames DotSpinner();   // braille dots ⣾⣽⣻⢿⡿⣟⣯⣷

// A tick belongs to one spinner (id) and one tick chain (tag): only the
// spinner that sent it advances, and a second chain started by mistake dies
// out instead of doubling the speed.
struct SpinnerTickMsg {
  int id = 0;
  int tag = 0;
};

struct SpinnerOptions {
  SpinnerFrames spinner = LineSpinner();
  style::Style style{};
};

class Spinner {
 public:
  explicit Spinner(SpinnerOptions options = {});

  SpinnerOptions& Options() { return options_; }
  const SpinnerOptions& Options() const { return options_; }
  int Id() const { return id_; }
  int Frame() const { return frame_; }

  // Tick starts the spinner: its message advances the frame and schedules the
  // next tick one frame interval later.
  Cmd Tick() const;
  std::pair<Spinner, Cmd> Update(const Msg& msg) const;
  std::string View() const;

 private:
  SpinnerOptions options_;
  int id_;
  int tag_ = 0;
  int frame_ = 0;
};

}  // namespace ondra::tui::widgets
