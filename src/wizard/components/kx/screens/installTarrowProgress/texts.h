#pragma once

// The Tarrow progress screen's own words.

namespace ondra::wizard::screens::installTarrowProgress {

// The log file in the working directory; {} is the time the screen was made.
inline constexpr const char* kLogFileName = "TarrowInstall_{}.log";

inline constexpr const char* kDownloading = "Downloading Tarrow...";
inline constexpr const char* kInstalling = "Installing Tarrow...";
inline constexpr const char* kPleaseWait = "please wait...";
inline constexpr const char* kFinishInstalling =
    "Please finish installing Tarrow on the popup window/terminal and press enter to continue";
inline constexpr const char* kHelp = " ↑↓: scroll";

// Lines the screen adds to the log itself.
inline constexpr const char* kDownloadFailed =
    "Error downloading tarrow: Please check your internet connection and try again";
inline constexpr const char* kNotDetected =
    "\n\nTarrow is installed but Ondra can't detect it. \nSometimes the terminal needs to be "
    "restarted for tarrow to be available, so please restart your terminal.\nIf you still see "
    "this message after restarting your terminal, please check the log above for any errors.";
inline constexpr const char* kFinishByHand =
    "Tarrow isnt detected. Please finish installing Tarrow on the popup window.\nIf Tarrow "
    "installation is finished, please press enter to continue.\n\n";
// {} is how long the installation has been quiet.
inline constexpr const char* kQuiet =
    "No word from the Tarrow installation for {} minutes. Once Tarrow is installed, press enter "
    "to continue.";
// {} is the log file's path, then why it could not be written.
inline constexpr const char* kLogFileFailed = "Error writing the log file {}: {}";

// A line beginning with one of these ends the screen on the failure screen.
inline constexpr const char* kFailurePrefixes[] = {
    "\n\nTarrow is installed but Ondra can't detect it. \n",
    "Error downloading tarrow",
    "Error installing tarrow",
};

// The closed channels, as the screen names them.
inline constexpr const char* kDownloadComplete = "download complete";
inline constexpr const char* kInstallComplete = "install complete";

}  // namespace ondra::wizard::screens::installTarrowProgress
