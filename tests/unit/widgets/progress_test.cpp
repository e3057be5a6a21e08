/*
 * Checks the progress bar's drawing, its spring animation and its colours. SetPercent sets a
 * target and returns a command whose frame message, given to Update, moves the shown value one
 * step towards it. Update returns a changed copy and a command for the next frame, which is empty
 * once the bar is at rest. The spring's own step is compared with a numeric integration.
 */
#include "tui/widgets/progress.h"

#include <cmath>

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

class ProgressTest : public testing::WidgetTest {};

// Drives the animation with the bar's own frame message until it stops,
// at most a bounded number of frames; returns the frames taken.
int Animate(Progress& bar, const Msg& frame, int maxFrames, double* peak = nullptr) {
  // The same frame message is used again for each step, so the returned commands need not be run.
  // A bar still moving after the last permitted frame gives maxFrames + 1, which a caller can tell
  // from a bar that stopped in time.
  for (int i = 1; i <= maxFrames; ++i) {
    auto [next, cmd] = bar.Update(frame);
    bar = next;
    if (peak) *peak = std::max(*peak, bar.Shown());
    if (!cmd) return i;
  }
  return maxFrames + 1;
}

TEST_F(ProgressTest, ViewAsDrawsTheFraction) {
  struct Case {
    int width;
    bool percentage;
    double fraction;
    std::string view;
  };
  const Case cases[] = {
      {10, false, 0.0, "░░░░░░░░░░"},  {10, false, 0.5, "█████░░░░░"},
      {10, false, 1.0, "██████████"},  {10, false, 1.7, "██████████"},
      {10, false, -1.0, "░░░░░░░░░░"}, {15, true, 0.5, "█████░░░░░  50%"},
      {9, true, 1.0, "████ 100%"},     {3, true, 0.3, "  30%"},
  };
  // The percentage takes 5 cells off the width: 15 leaves 10 for the bar, half of them filled, and
  // 9 leaves 4. At width 3 nothing is left for the bar, yet the label is drawn whole. Fractions
  // outside 0 to 1 are drawn as the nearer end.
  for (const auto& c : cases) {
    ProgressOptions options = ProgressOptions::Solid();
    options.width = c.width;
    options.showPercentage = c.percentage;
    EXPECT_EQ(Progress(options).ViewAs(c.fraction), c.view) << c.width << " " << c.fraction;
  }
}

TEST_F(ProgressTest, SetPercentClampsTheTarget) {
  Progress bar;
  bar.SetPercent(1.5);
  EXPECT_DOUBLE_EQ(bar.Percent(), 1.0);
  // Counts down from the clamped 1.0, not from the 1.5 that was asked for, hence 0.75. The step of
  // -2.0 after it would give -1.25 and stops at 0.
  bar.DecrPercent(0.25);
  EXPECT_DOUBLE_EQ(bar.Percent(), 0.75);
  bar.IncrPercent(-2.0);
  EXPECT_DOUBLE_EQ(bar.Percent(), 0.0);
}

TEST_F(ProgressTest, SpringConvergesWithoutOvershootWhenCriticallyDamped) {
  Progress bar;
  Cmd start = bar.SetPercent(0.6);
  ASSERT_TRUE(start);
  Msg frame = start();
  ASSERT_NE(MsgAs<ProgressFrameMsg>(frame), nullptr);
  double peak = 0;
  int frames = Animate(bar, frame, 600, &peak);
  // At 60 frames a second, 120 frames are the two seconds named in the message.
  EXPECT_LE(frames, 120) << "settles within two seconds";
  EXPECT_FALSE(bar.IsAnimating());
  EXPECT_NEAR(bar.Shown(), 0.6, 0.001);
  EXPECT_LE(peak, 0.6 + 1e-9);
  EXPECT_EQ(bar.View(), bar.ViewAs(bar.Shown()));
}

TEST_F(ProgressTest, LightDampingOvershootsThenSettles) {
  Progress bar;
  bar.SetSpringOptions(18.0, 0.3);
  Msg frame = bar.SetPercent(0.5)();
  double peak = 0;
  Animate(bar, frame, 2000, &peak);
  // A damping below 1 lets the spring swing past its target. With 0.3 the first peak lies near
  // 0.69 for a target of 0.5, well above this bound.
  EXPECT_GT(peak, 0.55);
  EXPECT_FALSE(bar.IsAnimating());
  EXPECT_NEAR(bar.Shown(), 0.5, 0.001);
}

TEST_F(ProgressTest, IsAnimatingFollowsDistanceAndSpeedThresholds) {
  Progress bar;
  EXPECT_FALSE(bar.IsAnimating()) << "at rest on its target";
  Msg frame = bar.SetPercent(1.0)();
  EXPECT_TRUE(bar.IsAnimating());
  bool sawMoving = false, sawStill = false;
  for (int i = 0; i < 600 && !sawStill; ++i) {
    bar = bar.Update(frame).first;
    bool close = std::abs(bar.Shown() - bar.Percent()) < 0.001;
    bool slow = std::abs(bar.Velocity()) < 0.01;
    // Both conditions must hold for rest: a bar passing its target at speed is close but still
    // animating. The comparison is made on each frame up to the first one at rest.
    EXPECT_EQ(bar.IsAnimating(), !(close && slow)) << "frame " << i;
    sawMoving = sawMoving || bar.IsAnimating();
    sawStill = !bar.IsAnimating();
  }
  EXPECT_TRUE(sawMoving);
  EXPECT_TRUE(sawStill);
}

TEST_F(ProgressTest, FramesBelongToOneBarAndOneAnimation) {
  Progress mine, other;
  Msg otherFrame = other.SetPercent(1.0)();
  Msg oldFrame = mine.SetPercent(1.0)();
  // Update leaves mine as it was and returns a copy, so the later checks start from the same bar.
  auto [untouched, noCmd] = mine.Update(otherFrame);
  EXPECT_EQ(untouched.Shown(), 0.0);
  EXPECT_FALSE(noCmd);

  // The new target starts a new animation, which makes the frame taken before it out of date.
  Msg newFrame = mine.SetPercent(0.5)();
  auto [stale, staleCmd] = mine.Update(oldFrame);
  EXPECT_EQ(stale.Shown(), 0.0) << "frames of the animation before the new target are stale";
  EXPECT_FALSE(staleCmd);
  auto [moved, cmd] = mine.Update(newFrame);
  EXPECT_GT(moved.Shown(), 0.0);
  EXPECT_TRUE(cmd);
}

// The closed-form step must agree with a finely integrated oscillator.
TEST(SpringTest, StepMatchesNumericIntegration) {
  // Below, at and above critical damping the oscillator's solution has three different forms, so
  // one value is taken from each range.
  for (double damping : {0.3, 1.0, 2.5}) {
    const double frequency = 18.0, dt = 1.0 / 60.0;
    Spring spring(dt, frequency, damping);
    Spring::State closed{0.0, 0.0};
    double x = 0.0, v = 0.0;
    const double target = 1.0;
    for (int frame = 0; frame < 30; ++frame) {
      // The state is fed back into Step, so an error would build up over the 30 frames instead of
      // staying hidden in one.
      closed = spring.Step(closed, target);
      const int substeps = 2000;
      double h = dt / substeps;
      for (int i = 0; i < substeps; ++i) {
        double a = -frequency * frequency * (x - target) - 2.0 * damping * frequency * v;
        // The speed is updated first and the position then uses the new speed, which keeps the
        // integration stable. With 2000 substeps to a frame, h is 1/120000 of a second.
        v += a * h;
        x += v * h;
      }
      ASSERT_NEAR(closed.position, x, 2e-3) << "damping " << damping << " frame " << frame;
      ASSERT_NEAR(closed.velocity, v, 5e-2) << "damping " << damping << " frame " << frame;
    }
  }
}

class ProgressColourTest : public testing::WidgetTest {
 protected:
  // The checks look for 24-bit colour sequences, which need the true-colour profile.
  void SetUp() override { style::SetColorProfile(style::Profile::TrueColor); }
};

TEST_F(ProgressColourTest, GradientRunsBetweenItsTwoColours) {
  ProgressOptions options;
  options.width = 10;
  options.showPercentage = false;
  std::string full = Progress(options).ViewAs(1.0);
  size_t start = full.find("38;2;90;86;224");   // #5A56E0
  // Searches from the end, so the second colour is found at its last use and must lie after the
  // first.
  size_t end = full.rfind("38;2;238;111;248");  // #EE6FF8
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(start, end);
  EXPECT_EQ(style::StripAnsi(full), "██████████");
}

TEST_F(ProgressColourTest, SolidFillWithoutColourUsesTheTerminalsOwn) {
  ProgressOptions options = ProgressOptions::Solid();
  options.width = 4;
  options.showPercentage = false;
  // With the empty cells' colour unset as well, the drawing must come out as bare characters
  // without a colour sequence.
  options.emptyColor = style::Color();
  EXPECT_EQ(Progress(options).ViewAs(0.5), "██░░");
  options.solidColor = style::Color("#FF0000");
  EXPECT_NE(Progress(options).ViewAs(0.5).find("38;2;255;0;0"), std::string::npos);
}

}  // namespace
}  // namespace ondra::tui::widgets
