#pragma once

// A progress bar whose shown fraction follows its target on a spring, one
// frame at a time, 60 frames a second.

#include <string>
#include <utility>

#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/spring.h"

namespace ondra::tui::widgets {

// A frame belongs to one bar (id) and one animation (tag): a new target
// makes the frames of the animation before it stale.
struct ProgressFrameMsg {
  int id = 0;
  int tag = 0;
};

enum class ProgressFill { Gradient, Solid };

struct ProgressOptions {
  int width = 40;  // cells, percentage text included
  std::string full = "█";
  std::string empty = "░";
  ProgressFill fill = ProgressFill::Gradient;
  style::Color gradientStart = "#5A56E0";
  style::Color gradientEnd = "#EE6FF8";
  // Spread the gradient over the filled part only, instead of over the whole
  // bar (where a short fill shows only the start colour).
  bool scaleGradient = false;
  style::Color solidColor{};  // "" draws in the terminal's own colour
  style::Color emptyColor = "#606060";
  bool showPercentage = true;
  style::Style percentageStyle{};
  double frequency = 18.0;  // spring angular frequency
  double damping = 1.0;     // spring damping ratio

  static ProgressOptions Solid(style::Color color = {});
  static ProgressOptions Gradient(style::Color start, style::Color end);
};

class Progress {
 public:
  explicit Progress(ProgressOptions options = {});

  const ProgressOptions& Options() const { return options_; }
  int Id() const { return id_; }
  int Width() const { return options_.width; }
  void SetWidth(int width) { options_.width = width; }

  // SetPercent sets the target (clamped to 0…1) and returns the command that
  // starts animating towards it.
  Cmd SetPercent(double fraction);
  Cmd IncrPercent(double delta) { return SetPercent(target_ + delta); }
  Cmd DecrPercent(double delta) { return SetPercent(target_ - delta); }
  double Percent() const { return target_; }
  double Shown() const { return shown_; }
  double Velocity() const { return velocity_; }

  // Still moving unless it is within 0.001 of the target and slower than
  // 0.01 per second.
  bool IsAnimating() const;
  void SetSpringOptions(double frequency, double damping);

  // Advances the animation on the bar's own frame messages.
  std::pair<Progress, Cmd> Update(const Msg& msg) const;
  std::string View() const { return ViewAs(shown_); }
  std::string ViewAs(double fraction) const;

 private:
  Cmd NextFrame() const;
  std::string Filled(int cells, int barWidth) const;

  ProgressOptions options_;
  int id_;
  int tag_ = 0;
  double shown_ = 0;
  double target_ = 0;
  double velocity_ = 0;
  Spring spring_;
};

}  // namespace ondra::tui::widgets
