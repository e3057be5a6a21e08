/*
 * Checks how the install progress bar turns the chosen hosts into a step total, counts steps up to
 * it and animates its widget. CalculateTotalProgress sets the total, BumpProgress raises the
 * count, and Tick turns the two into a new target that Percent reports. The target is separate
 * from the position on screen, which moves there through frame messages. Updates hand back a new
 * bar, so the counts have to survive that copy.
 */
#include "wizard/common/progressBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace ondra::wizard {
namespace {

using Texts = std::vector<std::string>;

TEST(ProgressBarTest, TotalFollowsTheShapeOfTheInstallation) {
  const std::string host = "h";
  struct Case {
    const char* name;
    DataStore params;
    int total;
  };
  // The base is 43 steps; a database server adds 7, a replica 8, a database replica 9 and each
  // compiler 8. With all of them and three compilers that is 43 + 7 + 8 + 9 + 24 = 91.
  const Case cases[] = {
      {"nothing optional", {{"primary_host", host}}, 43},
      {"database server", {{"primary_postgresql_host", host}}, 50},
      {"replica", {{"replica_host", host}}, 51},
      {"database replica", {{"replica_postgresql_host", host}}, 52},
      {"presence counts, not the value", {{"replica_host", std::string()}}, 51},
      {"two compilers", {{"compiler_hosts", Texts{"c1", "c2"}}}, 59},
      {"compilers not text", {{"compiler_hosts", std::string("c1")}}, 43},
      {"everything",
       {{"primary_postgresql_host", host},
        {"replica_host", host},
        {"replica_postgresql_host", host},
        {"compiler_hosts", Texts{"c1", "c2", "c3"}}},
       91},
  };
  for (const auto& c : cases) {
    ProgressBar bar;
    // This bump comes before there is a total, and must not show up in the count afterwards.
    bar.BumpProgress();
    bar.CalculateTotalProgress(c.params);
    EXPECT_EQ(bar.TotalProgress(), c.total) << c.name;
    EXPECT_EQ(bar.CurrentProgress(), 0) << c.name;
  }
}

TEST(ProgressBarTest, WithoutATotalNothingMoves) {
  ProgressBar bar;
  bar.BumpProgress();
  EXPECT_EQ(bar.CurrentProgress(), 0);
  EXPECT_FALSE(bar.Tick());
  EXPECT_EQ(bar.Percent(), 0.0);
}

TEST(ProgressBarTest, CountStopsAtTheTotalAndTheBarNeverFillsOnItsOwn) {
  ProgressBar bar;
  bar.CalculateTotalProgress({});
  ASSERT_EQ(bar.TotalProgress(), 43);
  for (int i = 0; i < 42; ++i) bar.BumpProgress();
  EXPECT_TRUE(bar.Tick());
  // Tick moves the target to 42/43. Once the count reaches 43 it refuses, so the target stays
  // there and the full bar is left to an explicit call.
  EXPECT_DOUBLE_EQ(bar.Percent(), 42.0 / 43.0);
  bar.BumpProgress();
  bar.BumpProgress();
  EXPECT_EQ(bar.CurrentProgress(), 43);
  EXPECT_FALSE(bar.Tick());
  EXPECT_DOUBLE_EQ(bar.Percent(), 42.0 / 43.0);
}

TEST(ProgressBarTest, ResetClearsCountsAndTarget) {
  ProgressBar bar;
  bar.CalculateTotalProgress({});
  bar.BumpProgress();
  (void)bar.Tick();
  // The target must be above zero first (1/43 here), or the reset check below would prove nothing.
  ASSERT_GT(bar.Percent(), 0.0);
  EXPECT_TRUE(bar.ResetProgress());
  EXPECT_EQ(bar.TotalProgress(), 0);
  EXPECT_EQ(bar.CurrentProgress(), 0);
  EXPECT_EQ(bar.Percent(), 0.0);
}

TEST(ProgressBarTest, ZeroArgumentsTakeTheDefaults) {
  struct Case {
    int width, maxWidth, padding;
    int wantWidth, wantMax, wantPadding;
  };
  // Each argument falls back by itself: in the last row the zero width becomes 50 while 200 and 8
  // are kept.
  const Case cases[] = {{0, 0, 0, 50, 50, 2}, {30, 80, 4, 30, 80, 4}, {0, 200, 8, 50, 200, 8}};
  for (const auto& c : cases) {
    auto bar = NewProgressBar(c.width, c.maxWidth, c.padding);
    EXPECT_EQ(bar.Width(), c.wantWidth);
    EXPECT_EQ(bar.ProgressWidth(), c.wantWidth);
    EXPECT_EQ(bar.MaxWidth(), c.wantMax);
    EXPECT_EQ(bar.Padding(), c.wantPadding);
    EXPECT_EQ(bar.Widget().Options().fill, tui::widgets::ProgressFill::Solid);
  }
}

TEST(ProgressBarTest, ResizeFitsTheTerminalWithinTheLargestWidth) {
  struct Case {
    int maxWidth, padding, columns, width;
  };
  // The width is columns - 2 * padding - 4, held between zero and the largest width. The first row
  // gives 112 and is capped at 50; the last gives -2 and becomes 0.
  const Case cases[] = {
      {50, 2, 120, 50},    // capped
      {200, 8, 120, 100},  // 120 - 2*8 - 4
      {50, 2, 40, 32},     // narrower than the largest width
      {50, 2, 6, 0},       // no room at all
  };
  for (const auto& c : cases) {
    auto bar = NewProgressBar(0, c.maxWidth, c.padding);
    bar.OnTerminalResize(tui::WindowSizeMsg{c.columns, 30});
    EXPECT_EQ(bar.Width(), c.width) << c.columns;
    EXPECT_EQ(bar.ProgressWidth(), 50) << "the asked-for width is kept";
  }
}

TEST(ProgressBarTest, FramesAnimateTowardsTheTargetAndKeepTheCounts) {
  ProgressBar bar;
  bar.CalculateTotalProgress({{"replica_host", std::string("r")}});
  bar.BumpProgress();
  auto cmd = bar.SetPercent(0.5);
  ASSERT_TRUE(cmd);
  // Every frame of one animation is the same message: take the first and
  // feed it again instead of waiting out each frame's timer.
  const tui::Msg frame = cmd();
  // The limit of 600 frames turns an animation that does not settle into a failed check below
  // instead of an endless loop.
  for (int i = 0; i < 600 && cmd; ++i) {
    auto [next, nextCmd] = bar.FrameUpdate(frame);
    bar = next;
    cmd = nextCmd;
  }
  EXPECT_FALSE(bar.IsAnimating());
  EXPECT_NEAR(bar.Widget().Shown(), 0.5, 0.001);
  // View draws the animated position, not the target.
  EXPECT_EQ(bar.View(), bar.ViewAs(bar.Widget().Shown()));
  EXPECT_EQ(bar.TotalProgress(), 51);
  EXPECT_EQ(bar.CurrentProgress(), 1);
}

TEST(ProgressBarTest, IncrementsMoveTheTarget) {
  ProgressBar bar;
  (void)bar.SetPercentage(0.5);
  (void)bar.IncrPercent(0.25);
  // Percent reports the target at once, without a frame being run. The last step asks for 0.25 +
  // 2.0 and is held at 1.0.
  EXPECT_DOUBLE_EQ(bar.Percent(), 0.75);
  (void)bar.DecrPercent(0.5);
  EXPECT_DOUBLE_EQ(bar.Percent(), 0.25);
  (void)bar.IncrPercent(2.0);
  EXPECT_DOUBLE_EQ(bar.Percent(), 1.0);
}

TEST(ProgressBarTest, OtherMessagesLeaveTheBarAlone) {
  ProgressBar bar;
  bar.CalculateTotalProgress({});
  // A key press is no animation frame, so the copy handed back must match the bar in counts and
  // drawing and ask for no further command.
  auto [next, cmd] = bar.Update(tui::KeyMsg{.key = "a", .text = "a"});
  EXPECT_FALSE(cmd);
  EXPECT_EQ(next.TotalProgress(), 43);
  EXPECT_EQ(next.View(), bar.View());
}

}  // namespace
}  // namespace ondra::wizard
