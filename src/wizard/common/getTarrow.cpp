#include "wizard/common/getTarrow.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/tool_install.h"
#include "utils/log.h"
#include "utils/tarrow_install.h"

namespace ondra::wizard::getTarrow {
namespace {

std::mutex& ProblemMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& Problem() {
  static std::string problem;
  return problem;
}
void SetLastDownloadProblem(std::string problem) {
  std::lock_guard lock(ProblemMutex());
  Problem() = std::move(problem);
}

namespace fs = std::filesystem;

static_assert(kManualInstallNotice == utils::kManualInstallNoticeText);

// The download in a thread of its own, so that the task can report on it.
struct RunningDownload {
  utils::DownloadProgress progress;
  std::atomic<bool> finished{false};
  Result<> outcome;
};

}  // namespace

TaskPlace DefaultTaskPlace() {
  TaskPlace place;
  std::error_code error;
  auto folder = fs::current_path(error);
  place.folder = error ? std::string(".") : folder.string();
  place.source = utils::TarrowDownloadSource();
  place.options = utils::TarrowDownloadOptions();
  place.asRoot = platform::IsSuperuser();
  return place;
}

void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions) {
  StartTarrowDownload(std::move(fractions), DefaultTaskPlace());
}

void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions, TaskPlace place) {
  // A retry's failure must not be explained by the attempt before it.
  SetLastDownloadProblem({});
  // An old package goes first: the wizard always downloads a fresh one.
  const fs::path package = fs::path(place.folder) / place.source.packageName;
  std::error_code error;
  if (fs::exists(fs::symlink_status(package, error))) {
    fs::remove(package, error);
    if (error) log::Fatal("Error removing {}: {}", package.string(), error.message());
  }
  std::thread([fractions, place = std::move(place)] {
    auto download = std::make_shared<RunningDownload>();
    std::thread worker([download, &place] {
      download->outcome = utils::DownloadTarrowPackage(place.folder, place.source, place.options,
                                                       download->progress);
      download->finished = true;
    });
    bool screenGone = false;
    while (!download->finished) {
      // Wait up to one interval, looking often so that the end is told soon.
      auto due = std::chrono::steady_clock::now() + place.reportInterval;
      while (!download->finished && std::chrono::steady_clock::now() < due) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (download->finished) break;
      if (!fractions->Send(download->progress.Fraction()) || fractions->Closed()) {
        screenGone = true;
        download->progress.cancel = true;
        break;
      }
    }
    worker.join();
    if (screenGone) {
      log::Debug("Tarrow download stopped: nobody is listening any more");
      return;
    }
    if (!download->outcome) {
      log::Debug("Error downloading tarrow: {}", download->outcome.error().message());
      SetLastDownloadProblem(download->outcome.error().message());
      fractions->Send(kDownloadFailed);
    } else {
      fractions->Send(kInstallFinished);
    }
    fractions->Close();
  }).detach();
}

std::string LastDownloadProblem() {
  std::lock_guard lock(ProblemMutex());
  return Problem();
}

void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output) {
  StartInstallTarrow(std::move(fractions), std::move(output), DefaultTaskPlace());
}

void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output, TaskPlace place) {
  std::thread([fractions, output, place = std::move(place)] {
    // On Linux one command stands for the four PowerShell commands of
    // Windows (platform/tool_install.h). They install the checked copy of
    // the package, and a user who must install it by hand is given that
    // copy too.
    platform::InstallRequest request{
        .folder = place.folder, .packageName = place.source.packageName, .asRoot = place.asRoot};
    bool listening = true;
    // Each command is announced as it starts; the first one before the
    // package is checked, which may take a while.
    auto announce = [&](const platform::InstallCommand& command) {
      log::Debug("Trying to execute command: {}", command.Text());
      listening = fractions->Send(kCommandStarting) && !fractions->Closed();
      if (listening) log::Debug("Executing command: {}", command.Text());
      return listening;
    };
    auto tell = [&](std::string text) {
      listening = output->Send(std::move(text)) && !output->Closed();
    };
    const platform::InstallCommand first = platform::WizardInstallCommands(request).front();
    if (announce(first)) {
      auto checked = utils::CheckPackage(place.folder, place.source, place.options);
      if (!checked) {
        log::Debug("Error executing command: {} {}", first.Text(), checked.error().error.message());
        tell("Error installing tarrow: " + checked.error().error.message());
      } else {
        request.folder = checked->Folder();
        // A window still reading the copy must find it.
        if (platform::InstallGoesOnInBackground()) checked->Keep();
        bool announced = true;
        platform::InstallToolPackageStepwise(
            request,
            [&](const platform::InstallCommand& command) {
              if (!listening) return false;
              if (std::exchange(announced, false)) return true;
              return announce(command);
            },
            [&](const platform::InstallOutcome& outcome) {
              switch (outcome.status) {
                case platform::InstallStatus::Installed:
                  log::Debug("Command executed successfully: {}", outcome.command);
                  tell(outcome.output);
                  break;
                case platform::InstallStatus::Manual:
                  checked->Keep();
                  log::Debug("Error executing command: {} {}", outcome.command, outcome.output);
                  tell(std::string(kManualInstallNotice) + "\n" + outcome.output);
                  break;
                case platform::InstallStatus::Failed:
                  log::Debug("Error executing command: {} {}", outcome.command, outcome.output);
                  tell("Error installing tarrow: " + outcome.output);
                  break;
              }
            });
      }
    }
    if (listening) fractions->Send(kInstallFinished);
    fractions->Close();
    output->Close();
  }).detach();
}

}  // namespace ondra::wizard::getTarrow
