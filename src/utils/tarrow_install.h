#pragma once

// The command line's road to an installed orchestration tool:
// the download job the download screen watches, the installation, and the
// hook through which the command layer lends its terminal screens (the
// menu and the download screen need the terminal UI, which this layer does
// not link).

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/error.h"
#include "utils/tarrow_download.h"

namespace ondra::utils {

// PackageDownload runs DownloadTarrowPackage in a thread of its own. Shared
// by the screen that watches it (copies of a screen share one job).
class PackageDownload {
 public:
  PackageDownload(std::string folder, TarrowSource source, DownloadOptions options);
  ~PackageDownload();  // cancels a download still running and waits for it
  PackageDownload(const PackageDownload&) = delete;
  PackageDownload& operator=(const PackageDownload&) = delete;

  void Start();
  bool Finished() const { return finished_.load(); }
  double Fraction() const { return progress_.Fraction(); }
  const DownloadProgress& Progress() const { return progress_; }
  // The outcome; meaningful once Finished.
  Result<> Outcome() const;
  void Cancel() { progress_.cancel = true; }
  void Wait();

 private:
  std::string folder_;
  TarrowSource source_;
  DownloadOptions options_;
  DownloadProgress progress_;
  std::atomic<bool> finished_{false};
  Result<> outcome_;
  std::thread thread_;
};

enum class MenuChoice { Browser, Download, Exit };

// The command line's screens, lent by the command layer.
struct TarrowScreens {
  // Runs the menu to its end; the choice made (Exit for q / ctrl+c), or an
  // error when the screen could not run.
  std::function<Result<MenuChoice>()> menu;
  // Runs the download screen over a started job until the job has finished
  // (true) or the user quit (false); an error when the screen could not run.
  std::function<Result<bool>(std::shared_ptr<PackageDownload>)> download;
};
void SetTarrowScreens(TarrowScreens screens);
bool TarrowScreensLent();
// RunTarrowMenu runs the lent menu (an error when none was lent).
Result<MenuChoice> RunTarrowMenu();

// InstallTarrow is installTarrow for this system: on Windows the four
// PowerShell commands of the command line's table, on Linux
// apt-get (asRoot) or "sudo -n apt-get" installs the checked copy of the
// package; the outcome is logged (a failure at warning level, the manual
// command when sudo needs a password). The manual command names the checked
// copy, which is then kept: the package in the working folder may have been
// replaced since it was checked. Answers whether it was installed.
bool InstallTarrow(CheckedPackage& package, bool asRoot);

// StartTarrowDownload (command line): installs a package already in the
// working directory at once when it matches the published checksum (one
// that does not is removed and downloaded again; without a checksum to
// check it against, nothing is installed); otherwise downloads it, on the
// download screen when standard input and output are a terminal and screens
// were lent, as plain progress lines otherwise, and installs it. A failed
// download is told in one line after the screen.
void StartTarrowDownload();

// The notice that begins the text shown when the user must install the
// package by hand (same text as wizard::getTarrow::kManualInstallNotice).
inline constexpr const char* kManualInstallNoticeText =
    "Ondra cannot install Tarrow by itself on this machine.";

}  // namespace ondra::utils
