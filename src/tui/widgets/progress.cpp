/*
 * Animates and draws a progress bar. SetPercent stores a target and returns a Tick command; each
 * matching frame message makes Update advance the spring by one step and ask for the next frame,
 * until position and speed have settled. Update returns a changed copy, which the caller must keep
 * and whose command it must run. ViewAs draws a given fraction without touching the animation.
 */
#include "tui/widgets/progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "fmt/format.h"
#include "tui/widgets/ids.h"

namespace ondra::tui::widgets {

namespace {

constexpr int kFps = 60;
constexpr double kFrameSeconds = 1.0 / kFps;

struct Rgb {
  double r, g, b;
};

bool ParseHex(const std::string& hex, Rgb* out) {
  unsigned r = 0, g = 0, b = 0;
  if (hex.size() != 7 || hex[0] != '#') return false;
  if (std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
  *out = Rgb{double(r), double(g), double(b)};
  return true;
}

// The colour a share t of the way from start to end; a colour that is not
// "#RRGGBB" (a palette number, or none) is used as it is.
style::Color Blend(const style::Color& start, const style::Color& end, double t) {
  Rgb a{}, b{};
  if (!ParseHex(start.Resolved(), &a) || !ParseHex(end.Resolved(), &b)) {
    return t < 0.5 ? start : end;
  }
  // Each channel is mixed on its own and rounded: from 0x5A (90) to 0xEE (238) at t = 0.5 gives
  // 164, or A4.
  auto mix = [t](double x, double y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return style::Color(
      fmt::format("#{:02X}{:02X}{:02X}", mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)));
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace

ProgressOptions ProgressOptions::Solid(style::Color color) {
  ProgressOptions options;
  options.fill = ProgressFill::Solid;
  options.solidColor = std::move(color);
  return options;
}

ProgressOptions ProgressOptions::Gradient(style::Color start, style::Color end) {
  ProgressOptions options;
  options.gradientStart = std::move(start);
  options.gradientEnd = std::move(end);
  return options;
}

// The spring reads options_, not the parameter, which has been moved from by then; this relies on
// options_ being declared before spring_.
Progress::Progress(ProgressOptions options)
    : options_(std::move(options)),
      id_(NextId()),
      spring_(kFrameSeconds, options_.frequency, options_.damping) {}

void Progress::SetSpringOptions(double frequency, double damping) {
  options_.frequency = frequency;
  options_.damping = damping;
  spring_ = Spring(kFrameSeconds, frequency, damping);
}

Cmd Progress::SetPercent(double fraction) {
  target_ = std::clamp(fraction, 0.0, 1.0);
  // Frames already scheduled for the old target go stale, leaving one chain of ticks. The shown
  // position and velocity are kept, so a new target bends the motion instead of restarting it.
  ++tag_;
  return NextFrame();
}

bool Progress::IsAnimating() const {
  bool close = std::abs(shown_ - target_) < 0.001;
  bool still = std::abs(velocity_) < 0.01;
  return !(close && still);
}

Cmd Progress::NextFrame() const {
  int id = id_, tag = tag_;
  return Tick(std::chrono::milliseconds(1000 / kFps), [id, tag](auto) {
    return Msg(ProgressFrameMsg{id, tag});
  });
}

std::pair<Progress, Cmd> Progress::Update(const Msg& msg) const {
  Progress next = *this;
  const auto* frame = MsgAs<ProgressFrameMsg>(msg);
  if (!frame || frame->id != id_ || frame->tag != tag_) return {next, {}};
  // Returning no command ends the chain; the shown value stays where it settled, within 0.001 of
  // the target.
  if (!IsAnimating()) return {next, {}};
  auto state = spring_.Step({shown_, velocity_}, target_);
  next.shown_ = state.position;
  next.velocity_ = state.velocity;
  return {next, next.NextFrame()};
}

std::string Progress::Filled(int cells, int barWidth) const {
  if (options_.fill == ProgressFill::Solid) {
    return style::Style().Foreground(options_.solidColor).Render(Repeat(options_.full, cells));
  }
  // One less than the cell count, so that the last cell of the span gets t = 1. A single cell
  // makes the span 0, and the loop then uses t = 0 rather than divide by it.
  int span = (options_.scaleGradient ? cells : barWidth) - 1;
  std::string out;
  for (int i = 0; i < cells; ++i) {
    double t = span > 0 ? static_cast<double>(i) / span : 0.0;
    out += style::Style()
               .Foreground(Blend(options_.gradientStart, options_.gradientEnd, t))
               .Render(options_.full);
  }
  return out;
}

std::string Progress::ViewAs(double fraction) const {
  fraction = std::clamp(fraction, 0.0, 1.0);
  std::string percentage;
  if (options_.showPercentage) {
    percentage = options_.percentageStyle.Render(fmt::format(" {:3.0f}%", fraction * 100.0));
  }
  // In a plain style the percentage takes five cells at any fraction, so the bar keeps its length.
  // Width 40 leaves 35; at 0.5, 17.5 rounds to 18 filled cells and 17 empty ones.
  int barWidth = std::max(0, options_.width - style::Width(percentage));
  int filled = std::clamp(static_cast<int>(std::lround(barWidth * fraction)), 0, barWidth);
  std::string emptyPart = Repeat(options_.empty, barWidth - filled);
  return Filled(filled, barWidth) +
         style::Style().Foreground(options_.emptyColor).Render(emptyPart) + percentage;
}

}  // namespace ondra::tui::widgets
