/*
 * Steps through a list of frames, one step for each accepted tick message. Spinner::Tick starts
 * the cycle without a wait; from then on Update returns a changed copy and a timed command for the
 * next frame, and the caller must keep the one and run the other.
 */
#include "tui/widgets/spinner.h"

#include <algorithm>
#include <chrono>

#include "tui/widgets/ids.h"

namespace ondra::tui::widgets {

SpinnerFrames LineSpinner() { return SpinnerFrames{{"|", "/", "-", "\\"}, 10}; }

SpinnerFrames DotSpinner() { return SpinnerFrames{{"⣾", "⣽", "⣻", "⢿", "⡿", "⣟", "⣯", "⣷"}, 10}; }

Spinner::Spinner(SpinnerOptions options) : options_(std::move(options)), id_(NextId()) {}

Cmd Spinner::Tick() const {
  int id = id_, tag = tag_;
  return [id, tag] { return Msg(SpinnerTickMsg{id, tag}); };
}

std::pair<Spinner, Cmd> Spinner::Update(const Msg& msg) const {
  Spinner next = *this;
  const auto* tick = MsgAs<SpinnerTickMsg>(msg);
  if (!tick || tick->id != id_ || tick->tag != tag_) return {next, {}};
  size_t count = options_.spinner.frames.size();
  next.frame_ = count == 0 ? 0 : static_cast<int>((static_cast<size_t>(frame_) + 1) % count);
  // Another tick sent with the old tag is now stale, so starting the spinner twice doesn't double
  // its speed.
  ++next.tag_;
  int id = id_, tag = next.tag_;
  // The floor of 1 avoids a division by zero; 10 frames a second gives 100 ms.
  auto interval = std::chrono::milliseconds(1000 / std::max(1, options_.spinner.fps));
  return {next, tui::Tick(interval, [id, tag](auto) { return Msg(SpinnerTickMsg{id, tag}); })};
}

std::string Spinner::View() const {
  const auto& frames = options_.spinner.frames;
  if (frames.empty()) return {};
  return options_.style.Render(frames[static_cast<size_t>(frame_) % frames.size()]);
}

}  // namespace ondra::tui::widgets
