#include "utils/tarrow_install.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include "platform/console.h"
#include "platform/tool_install.h"
#include "utils/log.h"

namespace ondra::utils {
namespace {

namespace fs = std::filesystem;

std::mutex& ScreensMutex() {
  static std::mutex mutex;
  return mutex;
}

TarrowScreens& Screens() {
  static TarrowScreens screens;
  return screens;
}

std::string WorkingFolder() {
  std::error_code error;
  auto folder = fs::current_path(error);
  return error ? std::string(".") : folder.string();
}

// The download told as plain lines: one at most every 500 ms, and only when
// the percentage has moved on by ten points (or, without a known size,
// every 5 seconds).
Result<> DownloadWithLines(PackageDownload& job) {
  log::Info("Downloading Tarrow ...");
  int shownTenth = -1;
  auto lastBytesLine = std::chrono::steady_clock::now();
  while (!job.Finished()) {
    // Wait up to one interval, looking often so that the end is told soon.
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!job.Finished() && std::chrono::steady_clock::now() < due) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (job.Finished()) break;
    const auto& progress = job.Progress();
    if (progress.total > 0) {
      int tenth = static_cast<int>(job.Fraction() * 10);
      if (tenth > shownTenth) {
        shownTenth = tenth;
        log::Info("Downloading Tarrow ... {}%", tenth * 10);
      }
    } else if (std::chrono::steady_clock::now() - lastBytesLine >= std::chrono::seconds(5)) {
      lastBytesLine = std::chrono::steady_clock::now();
      log::Info("Downloading Tarrow ... {} bytes", progress.received + progress.resumed);
    }
  }
  job.Wait();
  return job.Outcome();
}

}  // namespace

PackageDownload::PackageDownload(std::string folder, TarrowSource source, DownloadOptions options)
    : folder_(std::move(folder)), source_(std::move(source)), options_(std::move(options)) {}

PackageDownload::~PackageDownload() {
  Cancel();
  Wait();
}

void PackageDownload::Start() {
  thread_ = std::thread([this] {
    outcome_ = DownloadTarrowPackage(folder_, source_, options_, progress_);
    finished_ = true;
  });
}

Result<> PackageDownload::Outcome() const {
  if (!finished_) return Fail("the download has not finished");
  return outcome_;
}

void PackageDownload::Wait() {
  if (thread_.joinable()) thread_.join();
}

void SetTarrowScreens(TarrowScreens screens) {
  std::lock_guard lock(ScreensMutex());
  Screens() = std::move(screens);
}

bool TarrowScreensLent() {
  std::lock_guard lock(ScreensMutex());
  return Screens().menu && Screens().download;
}

Result<MenuChoice> RunTarrowMenu() {
  std::function<Result<MenuChoice>()> menu;
  {
    std::lock_guard lock(ScreensMutex());
    menu = Screens().menu;
  }
  if (!menu) return Fail("no menu screen");
  return menu();
}

bool InstallTarrow(CheckedPackage& package, bool asRoot) {
  platform::InstallRequest request{
      .folder = package.Folder(), .packageName = package.Name(), .asRoot = asRoot};
  // A window still reading the copy must find it.
  if (platform::InstallGoesOnInBackground()) package.Keep();
  log::Debug("Installing Tarrow from {}", package.Folder());
  auto outcome = platform::InstallToolPackage(request);
  switch (outcome.status) {
    case platform::InstallStatus::Installed:
      log::Info("Tarrow was installed ({}).", outcome.command);
      return true;
    case platform::InstallStatus::Manual:
      // The user installs by hand what was checked, not what lies in the
      // working folder by then.
      package.Keep();
      log::Info("{}\n{}", kManualInstallNoticeText, outcome.output);
      return false;
    case platform::InstallStatus::Failed:
      log::Warning("Error installing tarrow: {}", outcome.output);
      return false;
  }
  return false;
}

void StartTarrowDownload() {
  const std::string folder = WorkingFolder();
  const auto source = TarrowDownloadSource();
  const auto options = TarrowDownloadOptions();
  const fs::path package = fs::path(folder) / source.packageName;
  std::error_code ignored;
  if (fs::exists(fs::symlink_status(package, ignored))) {
    // Already downloaded, but not necessarily by us: installed as root only
    // once it matches the published checksum.
    auto checked = CheckPackage(folder, source, options);
    if (checked) {
      log::Info("Installing Tarrow from {}, already downloaded ...", source.packageName);
      InstallTarrow(*checked, platform::IsSuperuser());
      return;
    }
    if (checked.error().kind != PackageCheckFailure::Kind::Unfit) {
      log::Error("{}; nothing was installed", checked.error().error.message());
      return;
    }
    log::Warning("{}; it is removed and Tarrow downloaded again", checked.error().error.message());
    fs::remove(package, ignored);
    if (ignored) {
      log::Error("error removing {}: {}; nothing was installed", package.string(),
                 ignored.message());
      return;
    }
  }
  auto job = std::make_shared<PackageDownload>(folder, source, options);
  job->Start();
  TarrowScreens screens;
  {
    std::lock_guard lock(ScreensMutex());
    screens = Screens();
  }
  bool terminal = platform::IsTerminal(platform::Stream::In) &&
                  platform::IsTerminal(platform::Stream::Out) && screens.download;
  Result<> outcome;
  if (terminal) {
    auto shown = screens.download(job);
    if (!shown) {
      job->Cancel();
      job->Wait();
      log::Fatal("Error executing command. Error: {} Exiting...", shown.error().message());
    }
    if (!*shown) {
      job->Cancel();
      job->Wait();
      log::Info("Download stopped; nothing was installed. A later download resumes it.");
      return;
    }
    job->Wait();
    outcome = job->Outcome();
  } else {
    outcome = DownloadWithLines(*job);
    if (outcome) log::Info("Download complete! Installing Tarrow ...");
  }
  if (!outcome) {
    log::Error("{}", outcome.error().message());
    return;
  }
  auto checked = CheckPackage(folder, source, options);
  if (!checked) {
    log::Error("{}; nothing was installed", checked.error().error.message());
    return;
  }
  InstallTarrow(*checked, platform::IsSuperuser());
}

}  // namespace ondra::utils
