/*
 * Counts milestones against a total and turns the count into a fraction for the animated bar. A
 * total must be set first, since counting and ticking do nothing while it is zero. BumpProgress
 * changes only the count; the Tick after it starts the animation, whose frames come back through
 * FrameUpdate.
 */
#include "wizard/common/progressBar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ondra::wizard {
namespace {

constexpr int kDefaultWidth = 50;
constexpr int kDefaultMaxWidth = 50;
constexpr int kDefaultPadding = 2;
// Room the run screens keep beside the bar besides its padding.
constexpr int kFrame = 4;

int OrDefault(int value, int fallback) { return value == 0 ? fallback : value; }

tui::widgets::Progress SolidBar(int width) {
  // An empty colour draws in the terminal's own foreground colour.
  auto options = tui::widgets::ProgressOptions::Solid();
  options.width = width;
  return tui::widgets::Progress(options);
}

}  // namespace

ProgressBar::ProgressBar(int width, int maxWidth, int padding)
    : bar_(SolidBar(OrDefault(width, kDefaultWidth))),
      progressWidth_(OrDefault(width, kDefaultWidth)),
      padding_(OrDefault(padding, kDefaultPadding)),
      maxWidth_(OrDefault(maxWidth, kDefaultMaxWidth)) {}

void ProgressBar::CalculateTotalProgress(const DataStore& params) {
  int total = kBaseSteps;
  if (params.contains("primary_postgresql_host")) total += kDatabaseSteps;
  if (params.contains("replica_host")) total += kReplicaSteps;
  if (params.contains("replica_postgresql_host")) total += kDatabaseReplicaSteps;
  // A primary database and two compilers give 43 + 7 + 2 * 8 = 66.
  if (const auto* compilers = DataAs<std::vector<std::string>>(params, "compiler_hosts")) {
    total += kStepsPerCompiler * static_cast<int>(compilers->size());
  }
  totalProgress_ = total;
}

void ProgressBar::BumpProgress() {
  if (Counting()) ++currentProgress_;
}

tui::Cmd ProgressBar::Tick() {
  if (!Counting()) return {};
  // Without the cast the division would be done in integers, and 33 of 66 would give 0 instead of
  // 0.5.
  return bar_.SetPercent(static_cast<double>(currentProgress_) / totalProgress_);
}

tui::Cmd ProgressBar::ResetProgress() {
  currentProgress_ = 0;
  totalProgress_ = 0;
  return bar_.SetPercent(0);
}

std::pair<ProgressBar, tui::Cmd> ProgressBar::FrameUpdate(const tui::Msg& msg) const {
  auto [widget, cmd] = bar_.Update(msg);
  ProgressBar next = *this;
  next.bar_ = std::move(widget);
  return {std::move(next), std::move(cmd)};
}

void ProgressBar::OnTerminalResize(const tui::WindowSizeMsg& size) {
  // With padding 2, a terminal 40 wide gives 40 - 4 - 4 = 32; one 80 wide gives 72, cut to the
  // default 50.
  bar_.SetWidth(std::max(0, std::min(size.width - 2 * padding_ - kFrame, maxWidth_)));
}

}  // namespace ondra::wizard
