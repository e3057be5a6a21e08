#pragma once

// How the progress screen listens to the download and installation tasks.
// Their channels are unbuffered and the screen has one wait outstanding at
// a time, but a wait never hangs on one channel while the task has moved on
// to the other: an installation command that sends no text is noticed when
// the task sends its next fraction, and a task that falls silent is noticed
// after a deadline.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/channel.h"
#include "tui/tea.h"

namespace ondra::wizard::screens::installTarrowProgress {

using Fractions = std::shared_ptr<Channel<double>>;
using Output = std::shared_ptr<Channel<std::string>>;

struct Timing {
  // Before each receive: the tasks report twice a second.
  std::chrono::milliseconds pace{500};
  // How often a wait looks at the channels.
  std::chrono::milliseconds poll{25};
  // A download reports every half second; this long without a word, it is
  // taken as failed.
  std::chrono::milliseconds downloadSilence{std::chrono::seconds(60)};
  // An installation command may run for minutes; this long without a word
  // the screen says so (the user can press enter at any time).
  std::chrono::milliseconds installSilence{std::chrono::minutes(10)};
};

// The messages a wait yields; run tells which start of the tasks they
// belong to, so a late message of an earlier visit is ignored.
struct fractionMsg {
  std::uint64_t run = 0;
  double fraction = 0;
};
struct lineMsg {
  std::uint64_t run = 0;
  std::string text;
  // The text came from the tasks (or stands at the start of their
  // installation): the next wait follows. Texts of the screen's own do
  // not start one, so that only one wait is ever outstanding.
  bool resume = false;
};
// The word is "download complete" or "install complete".
struct closedMsg {
  std::uint64_t run = 0;
  std::string word;
};
struct downloadFailedMsg {
  std::uint64_t run = 0;
};
// Nothing came within the phase's deadline.
struct quietMsg {
  std::uint64_t run = 0;
};

enum class Phase { Downloading, Installing };

// WaitForTask waits the pace, then yields the first of: while downloading,
// a fraction (kDownloadFailed gives downloadFailedMsg), the closed channel
// ("download complete"); while installing, a fraction or a text from
// either channel, text first when preferText, and "install complete" once
// both channels are closed. After the phase's deadline: quietMsg. Nothing
// when the program ends meanwhile.
tui::Cmd WaitForTask(Fractions fractions, Output output, Phase phase, bool preferText,
                     Timing timing, std::uint64_t run);

// Drain takes whatever the tasks still send until they close their
// channels, so that a task the screen no longer listens to is not left
// blocked on an unbuffered send. No output channel (the download's task
// alone was started): the fractions only. It yields no message.
tui::Cmd Drain(Fractions fractions, Output output, Timing timing);

}  // namespace ondra::wizard::screens::installTarrowProgress
