#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "install_tarrow_support.h"
#include "screen_fit.h"
#include "support/case_text.h"
#include "support/working_folder.h"
#include "wizard/common/getTarrow.h"
#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"

namespace ondra::wizard::screens::installTarrowProgress {
namespace {

using testing::FakeTasks;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Said;
using testing::ScreenDriver;
using testing::Sent;
using testing::TaskStep;

constexpr const char* kDownloadError =
    "Error downloading tarrow: Please check your internet connection and try again";
constexpr const char* kNotDetected = "Tarrow is installed but Ondra can't detect it.";
constexpr const char* kFinishInstalling =
    "Please finish installing Tarrow on the popup window/terminal and press enter to continue";
constexpr const char* kFinishByHand = "Tarrow isnt detected. Please finish installing Tarrow";

const installTarrow::TarrowFound kSupported{"3.20.1", true};
const installTarrow::TarrowFound kTooOld{"3.16.0", false};

// A download that works, then an installation of two commands.
const std::vector<double> kDownloaded = {0.25, 0.75, getTarrow::kInstallFinished};
std::vector<TaskStep> TwoCommands() {
  return {Sent(0.9), Said("NuGet provider installed"), Sent(0.9),
          Said("Tarrow 3.20.1 installed\nmodule imported"), Sent(1.0)};
}

// Every escape left on screen starts a colour sequence, and no other
// control character is there.
bool DrawnClean(std::string view) {
  RE2::GlobalReplace(&view, R"(\x1b\[[0-9;]*m)", "");
  return std::none_of(view.begin(), view.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte != '\n' && (byte < 0x20 || byte == 0x7f);
  });
}

class TarrowProgress : public ondra::testing::WorkingFolder {
 protected:
  // The screen at step 17 of 18, its tasks and checks the fakes'.
  std::unique_ptr<ScreenDriver> Drive(FakeTasks& fakes, const std::string& path = "install",
                                      Timing timing = testing::QuickTiming()) {
    auto driver =
        std::make_unique<ScreenDriver>(tui::Model(NewModel(path, fakes.Tasks(), timing)),
                                       DataStore{{"currentStep", 17}, {"totalSteps", 18}});
    driver->Init();
    return driver;
  }

  static bool Failed(const ScreenDriver& driver) {
    return driver.As<installTarrowFailed::Model>() != nullptr;
  }

  static std::string FailureView(const ScreenDriver& driver, ScreenSize size = {100, 30}) {
    return tui::style::StripAnsi(driver.As<installTarrowFailed::Model>()->View(size));
  }

  static std::vector<std::string> LogFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("TarrowInstall_")) names.push_back(name);
    }
    return names;
  }
};

struct DownloadFailure {
  const char* name;
  std::vector<double> fractions;
};
void PrintTo(const DownloadFailure& c, std::ostream* os) { *os << c.name; }

class FailedDownloads : public TarrowProgress,
                        public ::testing::WithParamInterface<DownloadFailure> {};

// The download's failure is shown and written to the log file the failure
// screen names.
TEST_P(FailedDownloads, EndOnTheFailureScreen) {
  FakeTasks fakes;
  fakes.download = GetParam().fractions;
  auto driver = Drive(fakes);
  ASSERT_TRUE(driver->RunUntil([&] { return Failed(*driver); }));
  std::string view = FailureView(*driver);
  EXPECT_THAT(testing::Flat(view), HasSubstr(kDownloadError));
  EXPECT_THAT(view, HasSubstr("Install - Downloading Tarrow"));
  ASSERT_EQ(LogFiles().size(), 1u);
  const std::string named = driver->As<installTarrowFailed::Model>()->logFilePath;
  EXPECT_EQ(named, std::filesystem::absolute(LogFiles()[0]).string());
  EXPECT_THAT(view, HasSubstr("The log file is located at: \n" + named + "\n"));
  EXPECT_THAT(ReadFile(named), HasSubstr(kDownloadError));
  EXPECT_EQ(fakes.Checks(), 0);
  EXPECT_FALSE(driver->Saw("next"));
}

INSTANTIATE_TEST_SUITE_P(
    TarrowProgress, FailedDownloads,
    ::testing::Values(DownloadFailure{"no network", {getTarrow::kDownloadFailed}},
                      DownloadFailure{"after progress", {0.1, 0.4, getTarrow::kDownloadFailed}},
                      DownloadFailure{"closed without finishing", {0.1, 0.4}}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(TarrowProgress, ASuccessfulInstallationMovesOnAndLogsPrivately) {
  FakeTasks fakes(kSupported);
  fakes.download = kDownloaded;
  fakes.install = TwoCommands();
  auto driver = Drive(fakes);
  // The download's fractions move the bar while it lasts.
  ASSERT_TRUE(driver->RunUntil([&] {
    const auto* screen = driver->As<Model>();
    return screen != nullptr && screen->bar.Percent() == 0.75;
  }));
  EXPECT_TRUE(driver->ViewHas("Downloading Tarrow...please wait..."));
  ASSERT_TRUE(driver->RunUntil([&] { return driver->Saw("next"); }))
      << tui::style::StripAnsi(driver->screen.View());
  EXPECT_EQ(driver->seen, std::vector<std::string>{"next"});
  EXPECT_EQ(fakes.Checks(), 1);

  const Model& screen = *driver->As<Model>();
  EXPECT_EQ(screen.bar.Percent(), 1.0);
  EXPECT_FALSE(screen.downloading);
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = screen.View(size);
    EXPECT_TRUE(testing::Fits(view, size));
    std::vector<std::string> rows = testing::Rows(view);
    EXPECT_TRUE(rows[0].starts_with("Install - Install Ostrand Tarrow")) << rows[0];
    EXPECT_TRUE(rows[0].ends_with("Progress: 94%")) << rows[0];
    EXPECT_EQ(rows[3], "Installing Tarrow...");
    EXPECT_EQ(rows.back(), " ↑↓: scroll");
    // Each line of a command's output is a row of its own; a line too long
    // for the window is wrapped, not cut.
    std::string plain = tui::style::StripAnsi(view);
    for (const char* row :
         {"Installing Tarrow...", "NuGet provider installed", "Tarrow 3.20.1 installed",
          "module imported", size.width >= 100 ? kFinishInstalling : "enter to continue"}) {
      EXPECT_THAT(plain, HasSubstr(std::string("│") + row)) << row;
    }
  }

  auto logs = LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(RE2::FullMatch(logs[0], R"(TarrowInstall_\d{8}_\d{6}\.log)")) << logs[0];
  EXPECT_EQ(std::filesystem::absolute(logs[0]).string(), screen.logFilePath);
  EXPECT_EQ(Permissions(logs[0]), 0600u);
  std::string log = ReadFile(logs[0]);
  const char* stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) )";
  for (const char* line : {"Installing Tarrow...", "NuGet provider installed",
                           "Tarrow 3.20.1 installed", "module imported"}) {
    EXPECT_TRUE(RE2::PartialMatch(log, std::string("(?m)^") + stamp + RE2::QuoteMeta(line) + "\n"))
        << line << " in\n"
        << log;
  }
}

TEST_F(TarrowProgress, AToolStillMissingAfterTheInstallationEndsOnTheFailureScreen) {
  for (const std::string path : {"install", "upgrade"}) {
    SCOPED_TRACE(path);
    FakeTasks fakes(kTooOld);
    fakes.download = kDownloaded;
    fakes.install = TwoCommands();
    auto driver = Drive(fakes, path);
    ASSERT_TRUE(driver->RunUntil([&] { return Failed(*driver); }));
    std::string view = FailureView(*driver);
    EXPECT_THAT(view, HasSubstr(kNotDetected));
    EXPECT_THAT(view, HasSubstr("Tarrow 3.20.1 installed"));
    EXPECT_THAT(view, HasSubstr(driver->As<installTarrowFailed::Model>()->logFilePath));
    EXPECT_THAT(ReadFile(LogFiles().at(0)), HasSubstr(kNotDetected));
    // A retry shows the progress step again, which downloads and installs
    // anew.
    driver->Key("ctrl+r");
    EXPECT_TRUE(driver->RunUntil([&] { return driver->Saw("goto:installTarrowProgress"); }));
    EXPECT_FALSE(driver->Saw("next"));
  }
}

// The tasks promise one text per command; a command that breaks that
// promise must not leave the screen waiting for a text that never comes.
TEST_F(TarrowProgress, ACommandWithoutTextDoesNotStopTheScreen) {
  const std::vector<std::vector<TaskStep>> installs = {
      {Sent(0.9), Sent(0.9), Said("second command"), Sent(1.0)},
      {Sent(0.9), Said("first command"), Sent(0.9), Sent(1.0)},
      {Sent(0.9), Sent(0.9), Sent(1.0)},
  };
  for (const auto& install : installs) {
    FakeTasks fakes(kSupported);
    fakes.download = kDownloaded;
    fakes.install = install;
    auto driver = Drive(fakes);
    EXPECT_TRUE(driver->RunUntil([&] { return driver->Saw("next"); }));
  }
}

// A task that falls silent is given up on (the download) or reported
// while enter stays available (the installation).
TEST_F(TarrowProgress, SilentTasksAreNotWaitedForForever) {
  Timing timing = testing::QuickTiming();
  timing.downloadSilence = std::chrono::milliseconds(50);
  timing.installSilence = std::chrono::milliseconds(50);
  {
    FakeTasks fakes;
    fakes.download = {0.1};
    fakes.downloadFallsSilent = true;
    auto driver = Drive(fakes, "install", timing);
    ASSERT_TRUE(driver->RunUntil([&] { return Failed(*driver); }));
    EXPECT_THAT(testing::Flat(FailureView(*driver)), HasSubstr(kDownloadError));
  }
  FakeTasks fakes(kTooOld);
  fakes.download = kDownloaded;
  fakes.install = {Sent(0.9)};
  fakes.installFallsSilent = true;
  auto driver = Drive(fakes, "install", timing);
  ASSERT_TRUE(
      driver->RunUntil([&] { return driver->ViewHas("No word from the Tarrow installation"); }));
  fakes.SetFound(kSupported);
  driver->Key("enter");
  EXPECT_TRUE(driver->RunUntil([&] { return driver->Saw("next"); }));
}

// When the installation needs a command run by hand, the screen shows it
// and waits for enter instead of failing; enter checks the tool again.
TEST_F(TarrowProgress, AnInstallationFinishedByHandWaitsForEnter) {
  const std::string notice = std::string(getTarrow::kManualInstallNotice) +
                             "\nRun in another terminal: sudo dpkg -i tarrow.deb";
  FakeTasks fakes(kTooOld);
  fakes.download = kDownloaded;
  fakes.install = {Sent(0.9), Said(notice), Sent(1.0)};
  auto driver = Drive(fakes);
  ASSERT_TRUE(driver->RunUntil([&] { return driver->ViewHas(kFinishByHand); }));
  EXPECT_FALSE(Failed(*driver));
  EXPECT_TRUE(driver->ViewHas("sudo dpkg -i tarrow.deb"));
  EXPECT_TRUE(driver->As<Model>()->installDone);

  // Still missing: said again, still no failure.
  int checks = fakes.Checks();
  driver->Key("enter");
  driver->Key("enter");  // while the first check runs: no second
  ASSERT_TRUE(driver->RunUntil([&] {
    const Model* screen = driver->As<Model>();
    return screen != nullptr && !screen->checking;
  }));
  EXPECT_EQ(fakes.Checks(), checks + 1);
  EXPECT_FALSE(Failed(*driver));

  fakes.SetFound(kSupported);
  driver->Key("enter");
  ASSERT_TRUE(driver->RunUntil([&] { return driver->Saw("next"); }));
  EXPECT_FALSE(Failed(*driver));
}

TEST_F(TarrowProgress, OutputIsDrawnClean) {
  const std::string hostile = "\x1b[31mred\x1b[0m \x1b]0;owned\x07\x1b[2Jdone\r\tend\x7f";
  FakeTasks fakes(kSupported);
  fakes.download = kDownloaded;
  fakes.install = {Sent(0.9), Said(hostile), Sent(0.9),
                   Said("Error installing tarrow: \x1b[2J\x1b[Hno disk space")};
  auto driver = Drive(fakes);
  ASSERT_TRUE(driver->RunUntil([&] {
    const Model* screen = driver->As<Model>();
    return screen != nullptr && screen->fullLog.back() == hostile;
  }));
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = driver->As<Model>()->View(size);
    EXPECT_TRUE(DrawnClean(view)) << ondra::testing::CaseText(view);
    EXPECT_THAT(tui::style::StripAnsi(view), HasSubstr("red"));
  }
  // A text that begins with an installation error ends the screen.
  ASSERT_TRUE(driver->RunUntil([&] { return Failed(*driver); }));
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = driver->As<installTarrowFailed::Model>()->View(size);
    EXPECT_TRUE(DrawnClean(view)) << ondra::testing::CaseText(view);
    EXPECT_THAT(testing::Flat(view), HasSubstr("no disk space"));
  }
  // The log file's lines are plan log lines: colours removed, the rest kept
  // as the tool wrote it.
  EXPECT_THAT(ReadFile(LogFiles().at(0)), HasSubstr(" red \x1b]0;owned"));
}

// The log file cannot be written: the program stays up and says why on
// the failure screen.
TEST_F(TarrowProgress, ALogFileThatCannotBeWrittenEndsOnTheFailureScreen) {
  FakeTasks fakes(kSupported);
  fakes.download = kDownloaded;
  fakes.install = TwoCommands();
  Model model = NewModel("install", fakes.Tasks(), testing::QuickTiming());
  std::filesystem::create_directory(model.logFilePath);
  ScreenDriver driver(model);
  driver.Init();
  ASSERT_TRUE(driver.RunUntil([&] { return Failed(driver); }));
  EXPECT_THAT(testing::Flat(FailureView(driver)),
              HasSubstr("Error writing the log file " + model.logFilePath));
  // The page names no log file it could not write.
  EXPECT_THAT(FailureView(driver), Not(HasSubstr("The log file is located at")));
  EXPECT_FALSE(driver.Saw("next"));
}

TEST_F(TarrowProgress, KeysAndRepeatedStarts) {
  FakeTasks fakes(kSupported);
  fakes.download = {0.5};
  fakes.downloadFallsSilent = true;
  auto driver = Drive(fakes);
  ASSERT_TRUE(driver->RunUntil([&] { return driver->As<Model>()->bar.Percent() == 0.5; }));
  // Enter means nothing while downloading; shown again, the screen does not
  // start a second download.
  driver->Key("enter");
  EXPECT_FALSE(driver->As<Model>()->checking);
  auto again = driver->screen;
  (void)again.Init();
  EXPECT_EQ(fakes.DownloadStarts(), 1);
  for (const char* key : {"up", "pgdown", "ctrl+e", "ctrl+b"}) {
    auto result = driver->screen.Update(ondra::testing::Key(key));
    EXPECT_TRUE(testing::Outcome(result.cmd).empty()) << key;
  }
  // A fresh screen for each visit starts its own download.
  Model fresh = NewModel("upgrade", fakes.Tasks(), testing::QuickTiming());
  EXPECT_EQ(fresh.headerPath, "Upgrade");
  ScreenDriver second{tui::Model(fresh)};
  second.Init();
  EXPECT_TRUE(second.RunUntil([&] { return fakes.DownloadStarts() == 2; }));
}

}  // namespace
}  // namespace ondra::wizard::screens::installTarrowProgress
