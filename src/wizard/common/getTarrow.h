#pragma once

// The wizard's background tasks that fetch and install the orchestration
// tool. They talk to the installation screens only through the channels
// they are given, and close each channel when they are done with it.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "base/channel.h"
#include "utils/tarrow_download.h"

namespace ondra::wizard::getTarrow {

// Sent on the channel of fractions when the download failed: a value no
// fraction can take.
inline constexpr double kDownloadFailed = 5.0;
// Sent before each installation command, and when every command has run.
inline constexpr double kCommandStarting = 0.9;
inline constexpr double kInstallFinished = 1.0;

// The installation could not be done from inside the wizard (on Linux: sudo
// asks for a password, which a full-screen program cannot hand it). The
// output text that starts with this notice also names the exact command to
// run in another terminal; the screen then waits for the user's "enter" and
// checks for the tool again instead of giving up.
inline constexpr std::string_view kManualInstallNotice =
    "Ondra cannot install Tarrow by itself on this machine.";

// StartTarrowDownload removes an old package from the working directory and
// downloads a fresh one in a background task; it returns at once. The task
// sends the fraction done every 500 ms (TaskPlace::reportInterval), then
// kInstallFinished for a download that succeeded (and whose checksum
// matched) or kDownloadFailed, and closes the channel.
void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions);

// Why the last download failed (empty before any failure): the channel of
// fractions can only say that it did, and "check your connection" is the
// wrong advice for a checksum that does not match.
std::string LastDownloadProblem();

// StartInstallTarrow runs the installation commands one after another in a
// background task; it returns at once. For each command it sends
// kCommandStarting on fractions, then exactly one text on output (the
// command's output, or why it failed). The package is installed only once a
// copy of it matched the published checksum, and from that copy
// (utils::CheckPackage); otherwise the text is "Error installing tarrow: "
// and why. After the last it sends kInstallFinished and closes both
// channels.
void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output);

// Where and how the tasks work; the overloads above use the working
// directory, the settings of utils/tarrow_download.h and this process's
// root-ness. Tests choose.
struct TaskPlace {
  std::string folder;  // absolute; the package lands and is installed here
  utils::TarrowSource source;
  utils::DownloadOptions options;
  bool asRoot = false;
  std::chrono::milliseconds reportInterval{500};  // between two fractions sent
};
TaskPlace DefaultTaskPlace();
void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions, TaskPlace place);
void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output, TaskPlace place);

// A task whose screen has gone: every Send waits for the screen to take the
// value. Closing a channel from the receiving side releases a waiting task
// (Send fails or hands the value over as a leftover): the download task then
// cancels the download (its partial file stays for a later resume) and both
// tasks close what is left and stop. A task is a detached thread that holds
// only the channels and its own state, so one still waiting when the program
// ends dies with it.

}  // namespace ondra::wizard::getTarrow
