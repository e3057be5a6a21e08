#pragma once

// The run screens' progress bar, counted in plan milestones: the total is
// estimated from the shape of the installation before the plan starts, and
// each milestone line the plan prints moves the bar one step.

#include <algorithm>
#include <utility>

#include "tui/tea.h"
#include "tui/widgets/progress.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard {

class ProgressBar {
 public:
  // Milestones of a plan run, by part of the installation.
  static constexpr int kBaseSteps = 43;
  static constexpr int kDatabaseSteps = 7;         // "primary_postgresql_host"
  static constexpr int kReplicaSteps = 8;          // "replica_host"
  static constexpr int kDatabaseReplicaSteps = 9;  // "replica_postgresql_host"
  static constexpr int kStepsPerCompiler = 8;      // each of "compiler_hosts"

  ProgressBar() : ProgressBar(0, 0, 0) {}
  // A zero argument takes its default: width 50, largest width 50, padding 2.
  // The bar is a solid fill in the terminal's own foreground colour.
  ProgressBar(int width, int maxWidth, int padding);

  // CalculateTotalProgress sets the total from a parameter map, in which an
  // absent host is an absent key (its value does not matter).
  void CalculateTotalProgress(const DataStore& params);
  // SetTotalProgress fixes the total for a plan whose length is known.
  void SetTotalProgress(int total) { totalProgress_ = total; }
  // BumpProgress counts one milestone, never past the total.
  void BumpProgress();
  // Tick animates towards the counted fraction; none once the count reached
  // the total (the bar never fills on its own) or when there is no total.
  tui::Cmd Tick();
  tui::Cmd ResetProgress();
  // FrameUpdate hands an animation frame to the bar.
  std::pair<ProgressBar, tui::Cmd> FrameUpdate(const tui::Msg& msg) const;
  // OnTerminalResize fits the bar to a terminal: its width less the padding
  // on both sides and 4, at most the largest width.
  void OnTerminalResize(const tui::WindowSizeMsg& size);
  // SetMaxWidth changes the largest width, for a screen whose rule for it
  // follows the terminal; the bar's width follows on the next resize.
  void SetMaxWidth(int maxWidth) { maxWidth_ = std::max(0, maxWidth); }

  tui::Cmd SetPercent(double fraction) { return bar_.SetPercent(fraction); }
  tui::Cmd SetPercentage(double fraction) { return SetPercent(fraction); }
  tui::Cmd IncrPercent(double delta) { return bar_.IncrPercent(delta); }
  tui::Cmd DecrPercent(double delta) { return bar_.DecrPercent(delta); }
  double Percent() const { return bar_.Percent(); }
  bool IsAnimating() const { return bar_.IsAnimating(); }
  void SetSpringOptions(double frequency, double damping) {
    bar_.SetSpringOptions(frequency, damping);
  }

  tui::Cmd Init() { return {}; }
  std::pair<ProgressBar, tui::Cmd> Update(const tui::Msg& msg) const { return FrameUpdate(msg); }
  std::string View() const { return bar_.View(); }
  std::string Render() const { return View(); }
  std::string ViewAs(double fraction) const { return bar_.ViewAs(fraction); }

  const tui::widgets::Progress& Widget() const { return bar_; }
  int Width() const { return bar_.Width(); }
  int ProgressWidth() const { return progressWidth_; }
  int MaxWidth() const { return maxWidth_; }
  int Padding() const { return padding_; }
  int TotalProgress() const { return totalProgress_; }
  int CurrentProgress() const { return currentProgress_; }

 private:
  bool Counting() const { return totalProgress_ > 0 && currentProgress_ < totalProgress_; }

  tui::widgets::Progress bar_;
  int progressWidth_;
  int padding_;
  int maxWidth_;
  int totalProgress_ = 0;
  int currentProgress_ = 0;
};

inline ProgressBar NewProgressBar(int width, int maxWidth, int padding) {
  return ProgressBar(width, maxWidth, padding);
}

}  // namespace ondra::wizard
