/*
 * Checks that a spinner moves on only for ticks it scheduled itself. The tests run the tick
 * command by hand, pass the message to Update and go on with the returned spinner and command, so
 * the chain runs without an event loop.
 */
#include "tui/widgets/spinner.h"

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

class SpinnerTest : public testing::WidgetTest {
 protected:
  static Spinner Fast(SpinnerFrames frames) {
    // A frame then lasts one millisecond, which keeps ticks run inside a test short.
    frames.fps = 1000;
    return Spinner(SpinnerOptions{.spinner = std::move(frames)});
  }
};

TEST_F(SpinnerTest, OwnTicksAdvanceAndCycleTheFrames) {
  Spinner spinner = Fast(SpinnerFrames{{"a", "b", "c"}});
  EXPECT_EQ(spinner.View(), "a");
  Msg tick = spinner.Tick()();
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    auto [next, cmd] = spinner.Update(tick);
    ASSERT_TRUE(cmd);
    spinner = next;
    seen += spinner.View();
    // The next round needs the tick of the newest command; four ticks over three frames give b, c,
    // a, b.
    tick = cmd();
  }
  EXPECT_EQ(seen, "bcab");
}

TEST_F(SpinnerTest, IgnoresOtherSpinnersAndStaleTicks) {
  Spinner mine = Fast(LineSpinner());
  Spinner other = Fast(LineSpinner());
  Msg otherTick = other.Tick()();
  auto [untouched, noCmd] = mine.Update(otherTick);
  EXPECT_EQ(untouched.Frame(), 0);
  EXPECT_FALSE(noCmd);

  Msg first = mine.Tick()();
  Spinner advanced = mine.Update(first).first;
  EXPECT_EQ(advanced.Frame(), 1);
  // This message has already moved the spinner from frame 0 to 1, so it is stale here.
  auto [same, staleCmd] = advanced.Update(first);
  EXPECT_EQ(same.Frame(), 1) << "a second chain started by mistake dies out";
  EXPECT_FALSE(staleCmd);
}

TEST_F(SpinnerTest, PresetsAndStyle) {
  EXPECT_EQ(DotSpinner().frames.size(), 8u);
  EXPECT_EQ(DotSpinner().frames.front(), "⣾");
  EXPECT_EQ(LineSpinner().frames.size(), 4u);
  SpinnerFrames run{{"∙∙∙", "●∙∙", "∙●∙", "∙∙●"}, 7};
  Spinner spinner(SpinnerOptions{.spinner = run});
  EXPECT_EQ(spinner.View(), "∙∙∙");
  style::SetColorProfile(style::Profile::TrueColor);
  Spinner styled(
      SpinnerOptions{.spinner = run, .style = style::Style().Foreground(style::Color("#FF0000"))});
  EXPECT_NE(styled.View().find("38;2;255;0;0"), std::string::npos);
}

}  // namespace
}  // namespace ondra::tui::widgets
