/*
 * Listens to the task channels by polling inside commands, so the UI loop is not held up. A wait
 * sleeps the pace, then looks at its phase's channels until one gives a message or the deadline
 * passes. Each wait yields at most one message, and the caller must start another to hear more.
 * Drain uses the same looks but discards the values.
 */
#include "wizard/components/kx/screens/installTarrowProgress/taskWait.h"

#include <optional>

#include "tui/command_context.h"
#include "wizard/common/getTarrow.h"

namespace ondra::wizard::screens::installTarrowProgress {

namespace {

using Clock = std::chrono::steady_clock;

// What one look at a channel found.
template <typename T>
struct Look {
  std::optional<T> value;
  bool finished = false;  // closed and drained
};

// Closed is read before the receive: a channel seen closed and then empty
// has nothing more to give.
template <typename T>
Look<T> LookAt(Channel<T>& channel) {
  // In the other order, a value sent and a close that both fall between the two calls would look
  // like an empty, finished channel, and the value would be lost.
  const bool closed = channel.Closed();
  Look<T> look{channel.TryReceive(), false};
  look.finished = closed && !look.value;
  return look;
}

std::optional<tui::Msg> LookWhileDownloading(Channel<double>& fractions, std::uint64_t run) {
  Look<double> fraction = LookAt(fractions);
  if (fraction.value) {
    if (*fraction.value == getTarrow::kDownloadFailed) return tui::Msg(downloadFailedMsg{run});
    return tui::Msg(fractionMsg{run, *fraction.value});
  }
  if (fraction.finished) return tui::Msg(closedMsg{run, "download complete"});
  return std::nullopt;
}

std::optional<tui::Msg> LookWhileInstalling(Channel<double>& fractions,
                                            Channel<std::string>& output, bool preferText,
                                            std::uint64_t run) {
  Look<std::string> text;
  Look<double> fraction;
  // The second channel is looked at only when the first gave nothing: a value once received cannot
  // be put back.
  if (preferText) {
    text = LookAt(output);
    if (text.value) return tui::Msg(lineMsg{run, std::move(*text.value), true});
    fraction = LookAt(fractions);
  } else {
    fraction = LookAt(fractions);
    if (fraction.value) return tui::Msg(fractionMsg{run, *fraction.value});
    text = LookAt(output);
    if (text.value) return tui::Msg(lineMsg{run, std::move(*text.value), true});
  }
  // Holds a value only when text was preferred and there was none.
  if (fraction.value) return tui::Msg(fractionMsg{run, *fraction.value});
  if (text.finished && fraction.finished) return tui::Msg(closedMsg{run, "install complete"});
  return std::nullopt;
}

}  // namespace

tui::Cmd WaitForTask(Fractions fractions, Output output, Phase phase, bool preferText,
                     Timing timing, std::uint64_t run) {
  return [=]() -> tui::Msg {
    if (!tui::detail::SleepInCommand(timing.pace)) return {};
    // The pace is not counted: with the defaults, a silent download is reported after about 60.5
    // seconds.
    const auto deadline = Clock::now() + (phase == Phase::Downloading ? timing.downloadSilence
                                                                      : timing.installSilence);
    while (true) {
      std::optional<tui::Msg> msg = phase == Phase::Downloading
                                        ? LookWhileDownloading(*fractions, run)
                                        : LookWhileInstalling(*fractions, *output, preferText, run);
      if (msg) return std::move(*msg);
      // Tested after the look, so a message that is ready wins over the deadline.
      if (Clock::now() >= deadline) return quietMsg{run};
      if (!tui::detail::SleepInCommand(timing.poll)) return {};
    }
  };
}

tui::Cmd Drain(Fractions fractions, Output output, Timing timing) {
  return [=]() -> tui::Msg {
    while (true) {
      Look<double> fraction = LookAt(*fractions);
      // A missing output channel counts as finished from the start.
      Look<std::string> text = output ? LookAt(*output) : Look<std::string>{{}, true};
      if (fraction.finished && text.finished) return {};
      // Looks again without sleeping, since the sender may have its next value ready.
      if (fraction.value || text.value) continue;
      if (!tui::detail::SleepInCommand(timing.poll)) return {};
    }
  };
}

}  // namespace ondra::wizard::screens::installTarrowProgress
