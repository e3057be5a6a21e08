// The wizard's background tasks (wizard/common/getTarrow.h), read from their
// channels as the installation screen reads them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/tarrow_install/tarrow_fixture.h"
#include "wizard/common/getTarrow.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace getTarrow = wizard::getTarrow;

// Receives on another thread so that a task that never ends fails the test
// instead of hanging it.
template <typename T>
std::optional<std::optional<T>> ReceiveWithin(Channel<T>& channel,
                                              std::chrono::milliseconds limit) {
  auto result = std::make_shared<std::optional<T>>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread([&channel, result, done] {
    *result = channel.Receive();
    *done = true;
  }).detach();
  auto end = std::chrono::steady_clock::now() + limit;
  while (!*done && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!*done) return std::nullopt;
  return *result;
}

class WizardTasks : public TarrowTest {
 protected:
  getTarrow::TaskPlace Place(bool asRoot = true) const {
    getTarrow::TaskPlace place;
    place.folder = Work().string();
    place.source = Source();
    place.options = QuickOptions();
    place.asRoot = asRoot;
    place.reportInterval = kReportInterval;
    return place;
  }
  // A fifth of the screen's interval, so that a download of half a second
  // shows several reports.
  static constexpr std::chrono::milliseconds kReportInterval{100};

  // Every fraction until the channel closes (at most 30 s).
  std::vector<double> AllFractions(Channel<double>& fractions) {
    std::vector<double> all;
    while (true) {
      auto next = ReceiveWithin(fractions, std::chrono::seconds(30));
      if (!next) {
        ADD_FAILURE() << "the task neither sent nor closed";
        return all;
      }
      if (!*next) return all;
      all.push_back(**next);
    }
  }
};

TEST_F(WizardTasks, DownloadSendsGrowingFractionsEveryIntervalThenOne) {
  LoopbackHttpServer::Response slow;
  slow.body = PackageBytes(100'000);
  slow.mode = LoopbackHttpServer::Mode::Slow;
  slow.chunk = 10'000;
  slow.pause = std::chrono::milliseconds(60);  // about 0.55 s in all
  Publish(slow.body);
  server_.Serve(kPackagePath, slow);
  // An old package is removed first: the wizard always downloads.
  std::ofstream(Work() / kPackageName) << "old package";

  auto fractions = std::make_shared<Channel<double>>();
  auto start = std::chrono::steady_clock::now();
  getTarrow::StartTarrowDownload(fractions, Place());
  EXPECT_FALSE(fs::exists(Work() / kPackageName));
  auto all = AllFractions(*fractions);
  auto took = std::chrono::steady_clock::now() - start;

  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all.back(), getTarrow::kInstallFinished);
  std::vector<double> progress(all.begin(), all.end() - 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  for (double f : progress) {
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_GT(progress.back(), 0.0);
  // One report every interval: about the download's time over the interval.
  auto expected = std::chrono::duration_cast<std::chrono::milliseconds>(took) / kReportInterval;
  EXPECT_LE(static_cast<long>(progress.size()), expected + 1);
  EXPECT_GE(static_cast<long>(progress.size()), expected - 2);
  EXPECT_EQ(ReadAll(Work() / kPackageName), slow.body);
}

TEST_F(WizardTasks, ADownloadThatFailsAfterProgressEndsWithFive) {
  // A third of the package, then the server falls silent for longer than
  // the stall limit (1 s): a lost connection after progress.
  LoopbackHttpServer::Response stalls;
  stalls.body = PackageBytes(90'000);
  stalls.mode = LoopbackHttpServer::Mode::Slow;
  stalls.chunk = 30'000;
  stalls.pause = std::chrono::milliseconds(4000);
  Publish(stalls.body);
  server_.Serve(kPackagePath, stalls);

  auto fractions = std::make_shared<Channel<double>>();
  getTarrow::StartTarrowDownload(fractions, Place());
  auto all = AllFractions(*fractions);
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.back(), getTarrow::kDownloadFailed);
  std::vector<double> progress(all.begin(), all.end() - 1);
  EXPECT_GT(*std::max_element(progress.begin(), progress.end()), 0.0);
  EXPECT_FALSE(fs::exists(Work() / kPackageName));
}

TEST_F(WizardTasks, ADownloadThatCannotStartSendsFiveAtOnce) {
  server_.Serve(std::string(kPackagePath) + ".sha256", LoopbackHttpServer::Status(500));
  auto fractions = std::make_shared<Channel<double>>();
  getTarrow::StartTarrowDownload(fractions, Place());
  auto all = AllFractions(*fractions);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], getTarrow::kDownloadFailed);
}

TEST_F(WizardTasks, AScreenThatClosesTheChannelStopsTheDownload) {
  LoopbackHttpServer::Response slow;
  slow.body = PackageBytes(100'000);
  slow.mode = LoopbackHttpServer::Mode::Slow;
  slow.chunk = 1'000;
  slow.pause = std::chrono::milliseconds(200);  // 20 s in all
  Publish(slow.body);
  server_.Serve(kPackagePath, slow);
  auto fractions = std::make_shared<Channel<double>>();
  getTarrow::StartTarrowDownload(fractions, Place());
  auto first = ReceiveWithin(*fractions, std::chrono::seconds(5));
  ASSERT_TRUE(first && *first);
  fractions->Close();
  // The task cancels the transfer: the server sees its client go.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server_.OpenConnections() > 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(server_.OpenConnections(), 0);
  EXPECT_FALSE(fs::exists(Work() / kPackageName));
  // Let the task, which stops by itself, finish before the process ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

class WizardInstall : public WizardTasks {
 protected:
  void SetUp() override {
    WizardTasks::SetUp();
    std::ofstream(Work() / kPackageName) << "package";
    Publish("package");
    StandInsFirstOnPath();
  }

  struct Seen {
    std::vector<double> fractions;
    std::vector<std::string> texts;
    bool closed = false;
  };

  // Reads as the screen does: a fraction, then (after kCommandStarting) one
  // text, until the fractions close.
  Seen ReadLikeTheScreen(bool asRoot) {
    auto fractions = std::make_shared<Channel<double>>();
    auto output = std::make_shared<Channel<std::string>>();
    getTarrow::StartInstallTarrow(fractions, output, Place(asRoot));
    Seen seen;
    while (true) {
      auto fraction = ReceiveWithin(*fractions, std::chrono::seconds(20));
      if (!fraction) {
        ADD_FAILURE() << "no fraction and no close";
        return seen;
      }
      if (!*fraction) break;
      seen.fractions.push_back(**fraction);
      if (**fraction == getTarrow::kCommandStarting) {
        auto text = ReceiveWithin(*output, std::chrono::seconds(20));
        if (!text || !*text) {
          ADD_FAILURE() << "no text after a command started";
          return seen;
        }
        seen.texts.push_back(**text);
      }
    }
    auto last = ReceiveWithin(*output, std::chrono::seconds(5));
    seen.closed = last && !*last;
    return seen;
  }
};

TEST_F(WizardInstall, OneCommandOneTextThenOneAndBothClosed) {
  RecordingAptGet("Setting up ostrand-tarrow (4.1.0) ...");
  auto seen = ReadLikeTheScreen(true);
  EXPECT_EQ(seen.fractions,
            (std::vector<double>{getTarrow::kCommandStarting, getTarrow::kInstallFinished}));
  EXPECT_EQ(seen.texts, std::vector<std::string>{"Setting up ostrand-tarrow (4.1.0) ...\n"});
  EXPECT_TRUE(seen.closed);
  EXPECT_THAT(Calls(), StartsWith("apt-get install -y ./ostrand-tarrow-amd64-latest.deb\n"));
}

TEST_F(WizardInstall, ACommandThatPrintsNothingStillSendsOneText) {
  RecordingAptGet("");
  auto seen = ReadLikeTheScreen(true);
  EXPECT_EQ(seen.fractions,
            (std::vector<double>{getTarrow::kCommandStarting, getTarrow::kInstallFinished}));
  EXPECT_EQ(seen.texts, std::vector<std::string>{""});
  EXPECT_TRUE(seen.closed);
}

TEST_F(WizardInstall, AFailingCommandSendsItsFailureAsTheText) {
  RecordingAptGet("E: broken package", 100);
  auto seen = ReadLikeTheScreen(true);
  EXPECT_EQ(seen.fractions,
            (std::vector<double>{getTarrow::kCommandStarting, getTarrow::kInstallFinished}));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0],
            "Error installing tarrow: apt-get install -y ./ostrand-tarrow-amd64-latest.deb exited "
            "with status 100:\nE: broken package");
  EXPECT_TRUE(seen.closed);
}

TEST_F(WizardInstall, SudoWantingAPasswordSendsTheManualNoticeWithTheCommand) {
  RecordingAptGet();
  StandIn("sudo", "echo 'sudo: a password is required' >&2\nexit 1\n");
  auto seen = ReadLikeTheScreen(false);
  EXPECT_EQ(seen.fractions,
            (std::vector<double>{getTarrow::kCommandStarting, getTarrow::kInstallFinished}));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_THAT(seen.texts[0], StartsWith(std::string(getTarrow::kManualInstallNotice)));
  // The command names the checked copy, kept for it: the package in the
  // working folder may be replaced by then.
  const std::string prefix = "\n  sudo apt-get install -y ";
  auto at = seen.texts[0].find(prefix);
  ASSERT_NE(at, std::string::npos) << seen.texts[0];
  std::string copy = seen.texts[0].substr(at + prefix.size());
  copy = copy.substr(0, copy.find('\n'));
  EXPECT_NE(copy, (Work() / kPackageName).string());
  EXPECT_TRUE(copy.ends_with(std::string("/") + kPackageName)) << copy;
  EXPECT_EQ(ReadAll(copy), ReadAll(Work() / kPackageName));
  fs::remove_all(fs::path(copy).parent_path());
  EXPECT_TRUE(seen.closed);
}

// The package the download left may have been replaced since: it is checked
// again, and only the checked copy is handed to apt-get.
TEST_F(WizardInstall, OnlyAPackageMatchingThePublishedChecksumIsInstalledFromItsCheckedCopy) {
  RecordingAptGet("");
  StandIn("apt-get", "echo \"apt-get $*\" >> \"" + (dir_ / "calls").string() +
                         "\"\ncat \"$3\" >> \"" + (dir_ / "calls").string() + "\"\n" +
                         "echo \" in $(pwd)\" >> \"" + (dir_ / "calls").string() + "\"\n");
  auto seen = ReadLikeTheScreen(true);
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0], "");
  EXPECT_THAT(Calls(), StartsWith("apt-get install -y ./ostrand-tarrow-amd64-latest.deb\n"
                                  "package in /"));
  EXPECT_THAT(Calls(), ::testing::Not(HasSubstr(" in " + Work().string() + "\n")));

  // Replaced after the download: refused, apt-get does not run.
  fs::remove(dir_ / "calls");
  std::ofstream(Work() / kPackageName) << "replaced";
  seen = ReadLikeTheScreen(true);
  EXPECT_EQ(seen.fractions,
            (std::vector<double>{getTarrow::kCommandStarting, getTarrow::kInstallFinished}));
  ASSERT_EQ(seen.texts.size(), 1u);
  EXPECT_EQ(seen.texts[0],
            "Error installing tarrow: error checking Tarrow's package: the SHA-256 " +
                HexSha256("replaced") + " of " + (Work() / kPackageName).string() +
                " does not match the published checksum " + HexSha256("package"));
  EXPECT_FALSE(fs::exists(dir_ / "calls"));
}

TEST_F(WizardInstall, AScreenThatHasGoneReleasesTheTask) {
  RecordingAptGet();
  auto fractions = std::make_shared<Channel<double>>();
  auto output = std::make_shared<Channel<std::string>>();
  getTarrow::StartInstallTarrow(fractions, output, Place(true));
  auto first = ReceiveWithin(*fractions, std::chrono::seconds(5));
  ASSERT_TRUE(first && *first);
  // The screen goes away: it closes what it listened on.
  output->Close();
  fractions->Close();
  // The task finishes on its own; its channels stay closed, nothing hangs.
  auto after = ReceiveWithin(*output, std::chrono::seconds(10));
  ASSERT_TRUE(after.has_value());
  // Whatever it was running ends by itself; give it the time to.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace
}  // namespace ondra::testing
