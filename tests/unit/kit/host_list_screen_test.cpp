/*
 * Drives a host list screen with pasted text, key presses and received data, then checks the state
 * left on the screen and the messages inside the returned command. No program loop runs here:
 * HostListMessages calls a command itself and flattens its sequences and batches, and SavedList
 * and Yields search that flat result for a save or for a message of one type. HostsSpec supplies
 * the spec the tests start from, and some of them change its limit or its messages first. A list
 * is checked only on ctrl+n, while going back or leaving saves it as it stands.
 */
#include "wizard/utils/hostListScreen.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/case_text.h"
#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"

namespace ondra::wizard {
namespace {

using ondra::testing::Key;
using ondra::testing::Paste;
using Texts = std::vector<std::string>;

// The messages a command yields, sequences and batches opened into their
// steps.
std::vector<tui::Msg> HostListMessages(const tui::Cmd& cmd) {
  // An empty command yields no messages, and this also ends the recursion for an empty step inside
  // a sequence or batch.
  if (!cmd) return {};
  tui::Msg msg = cmd();
  std::vector<tui::Msg> out;
  const std::vector<tui::Cmd>* steps = nullptr;
  if (const auto* sequence = tui::MsgAs<tui::SequenceMsg>(msg)) steps = &sequence->cmds;
  if (const auto* batch = tui::MsgAs<tui::BatchMsg>(msg)) steps = &batch->cmds;
  // Steps points into msg, so msg may be moved from only here, where it is neither a sequence nor
  // a batch; otherwise it must stay alive until the loop below is done.
  if (steps == nullptr) return {std::move(msg)};
  for (const tui::Cmd& step : *steps) {
    for (tui::Msg& inner : HostListMessages(step)) out.push_back(std::move(inner));
  }
  return out;
}

// The list a command saved, or nothing when it saved nothing.
std::optional<Texts> SavedList(const tui::Cmd& cmd) {
  // The first save that holds a list under "hosts" wins. The list is copied into the result before
  // the loop's temporary vector, which owns the message, is destroyed.
  for (const tui::Msg& msg : HostListMessages(cmd)) {
    if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
      if (const auto* list = DataAs<Texts>(save->Values, "hosts")) return *list;
    }
  }
  return std::nullopt;
}

// Runs the command again on each call, so a command given to both SavedList and Yields is run
// twice and must give the same messages both times.
template <typename T>
bool Yields(const tui::Cmd& cmd) {
  for (const tui::Msg& msg : HostListMessages(cmd)) {
    if (tui::MsgAs<T>(msg)) return true;
  }
  return false;
}

// The leads carry their own line breaks and bullets. The two places in tooLongLead take the length
// of the text and then the limit, as in "54 of 20". The "count" entry is requested through
// extraKeys because the intro reads it.
HostListSpec HostsSpec() {
  HostListSpec spec;
  spec.title = "Install - Hosts";
  spec.listKey = "hosts";
  spec.extraKeys = {"count"};
  spec.intro = [](const DataStore& received) {
    // DataAs gives a pointer, null while no count has been received, and the intro then falls back
    // to the wording without a number.
    const auto* count = DataAs<int>(received, "count");
    return count ? fmt::format("Enter {} hosts:\n", *count) : std::string("Enter hosts:\n");
  };
  spec.placeholder = "host.example.com";
  spec.invalidLinesLead = "\n- Bad lines: ";
  spec.tooLongLead = "\n- Too long: {} of {}";
  spec.addAnotherHint = "\nPress ENTER for another.";
  spec.helpPage = [] { return Result<std::string>("# Hosts help\n\nSome words.\n"); };
  return spec;
}

// One pasted text and what ctrl+n makes of it. Line numbers count from 1 and are kept as strings.
// An empty list in saved means that an empty list was saved, which differs from nullopt, where the
// screen refused to go on.
struct LinesCase {
  const char* name;
  std::string text;
  Texts invalid;
  Texts valid;
  std::optional<Texts> saved;  // saved and moved on; nothing when refused
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class HostListLines : public ::testing::TestWithParam<LinesCase> {};

// The update counts as checked even when the list is refused, so a refusal shows only in the
// missing save. The move to the next screen must come with a save and never without one.
TEST_P(HostListLines, CheckedOnNext) {
  const LinesCase& c = GetParam();
  HostListScreen screen(HostsSpec());
  if (!c.text.empty()) screen.Update(Paste(c.text));
  HostListUpdate update = screen.Update(Key("ctrl+n"));
  EXPECT_TRUE(update.checked);
  EXPECT_EQ(screen.invalidLines, c.invalid);
  EXPECT_EQ(screen.validLines, c.valid);
  EXPECT_EQ(SavedList(update.cmd), c.saved);
  EXPECT_EQ(Yields<NextScreenMsg>(update.cmd), c.saved.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostListLines,
    ::testing::Values(
        LinesCase{"Empty", "", {}, {}, Texts{}},
        LinesCase{"TwoNames",
                  "a.example.com\nb.example.com",
                  {},
                  {"1", "2"},
                  Texts{"a.example.com", "b.example.com"}},
        LinesCase{"EmptyLineCounted", "a.b\n\nbad", {"3"}, {"1"}, std::nullopt},
        LinesCase{"EmptyLinesNotSaved", "\na.b\n\nc.d\n", {}, {"2", "4"}, Texts{"a.b", "c.d"}},
        LinesCase{"OneValidOneInvalid",
                  "a.example.com\nbad_host.example.com",
                  {"2"},
                  {"1"},
                  std::nullopt},
        LinesCase{"SingleLabel", "primary", {"1"}, {}, std::nullopt},
        LinesCase{"BlanksOnly", "   ", {"1"}, {}, std::nullopt},
        LinesCase{"BlankAroundName", " a.b", {"1"}, {}, std::nullopt},
        LinesCase{"KeptAsTyped",
                  "A.Example.COM\na.example.com\na.example.com",
                  {},
                  {"1", "2", "3"},
                  Texts{"A.Example.COM", "a.example.com", "a.example.com"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The request names the spec's own key first, then its extra keys, then the keys for the shortcuts
// state and the step counter. The size is asserted first because both messages are then read by
// index.
TEST(HostListScreen, InitAsksForTheListAndStartsTheCursor) {
  HostListScreen screen(HostsSpec());
  auto msgs = HostListMessages(screen.Init());
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(std::any_cast<const GetDataMsg&>(msgs[0]).Values,
            (Texts{"hosts", "count", "toggled_controls_state", "totalSteps", "currentStep"}));
  EXPECT_TRUE(tui::MsgAs<tui::widgets::InitialBlinkMsg>(msgs[1]));
  EXPECT_TRUE(screen.textarea.Focused());
}

// The area shows one row more than it has lines, up to ten. The eighth ENTER makes nine lines and
// ten rows; the three after it add lines but no height, which leaves twelve lines.
TEST(HostListScreen, EnterBreaksTheLineAndTheAreaGrowsToTenRows) {
  HostListScreen screen(HostsSpec());
  EXPECT_EQ(screen.textarea.Height(), 2);
  std::vector<int> heights;
  for (int line = 1; line <= 11; ++line) {
    HostListUpdate update = screen.Update(Key("enter"));
    // (The command restarts the cursor's blinking; it is not run here.)
    EXPECT_FALSE(update.checked);
    heights.push_back(screen.textarea.Height());
  }
  EXPECT_EQ(heights, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10}));
  EXPECT_EQ(screen.textarea.LineCount(), 12);
}

// Line() counts from 0, so 2 is the third, empty line, and three lines plus the spare row give a
// height of 4. Hosts() leaves the empty line out.
TEST(HostListScreen, ReceivedListFillsTheArea) {
  HostListScreen screen(HostsSpec());
  screen.Update(ReceiveDataMsg{{{"hosts", Texts{"a.b", "c.d"}}, {"currentStep", 4}}});
  // The names, and an empty line for the next one with the cursor on it.
  EXPECT_EQ(screen.textarea.Value(), "a.b\nc.d\n");
  EXPECT_EQ(screen.textarea.Line(), 2);
  EXPECT_EQ(screen.textarea.Height(), 4);
  EXPECT_EQ(screen.Hosts(), (Texts{"a.b", "c.d"}));
  EXPECT_EQ(screen.chrome.StepNumber, 4);

  HostListScreen many(HostsSpec());
  many.Update(ReceiveDataMsg{{{"hosts", Texts(30, "a.b")}}});
  // Thirty names would need far more rows than the cap, which holds for received lists as well as
  // for typed ones.
  EXPECT_EQ(many.textarea.Height(), kHostListMaxRows);
}

// Coming back to a saved list and typing a name adds a host: the name goes
// onto the empty row shown under the list, not onto the end of the last one.
TEST(HostListScreen, ANameTypedAfterComingBackIsAHostOfItsOwn) {
  HostListScreen first(HostsSpec());
  first.Update(Paste("c1.example.com"));
  first.Update(Key("enter"));
  auto saved = SavedList(first.Update(Key("ctrl+n")).cmd);
  ASSERT_EQ(saved, Texts{"c1.example.com"});

  HostListScreen again(HostsSpec());  // every visit starts from the screen as built
  again.Update(ReceiveDataMsg{{{"hosts", *saved}}});
  again.Update(Paste("c2.example.com"));
  EXPECT_EQ(SavedList(again.Update(Key("ctrl+n")).cmd),
            (Texts{"c1.example.com", "c2.example.com"}));
}

// A list longer than the limit, typed or brought back, is shown whole and
// refused as too long: cut, its last name could still be a valid one, be
// saved and installed, or be reported as an invalid line.
TEST(HostListScreen, AListLongerThanTheLimitIsRefusedWhole) {
  HostListSpec spec = HostsSpec();
  spec.charLimit = 20;
  struct Case {
    const char* name;
    Texts hosts;
    bool received;  // brought back, else pasted
    const char* message;
  };
  // The length counts line breaks: 17 + 18 + 17 characters and two breaks make 54, and 17 + 18 and
  // one break make 36. The received list also exceeds the 40 characters a paste is held to at this
  // limit, and must still arrive whole.
  const Case cases[] = {
      {"received",
       {"first.example.com", "second.example.com", "third.example.com"},
       true,
       "- Too long: 54 of 20"},
      {"pasted", {"first.example.com", "second.example.com"}, false, "- Too long: 36 of 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostListScreen screen(spec);
    if (c.received) {
      screen.Update(ReceiveDataMsg{{{"hosts", c.hosts}}});
    } else {
      screen.Update(Paste(fmt::format("{}", fmt::join(c.hosts, "\n"))));
    }
    EXPECT_EQ(screen.Hosts(), c.hosts);
    HostListUpdate update = screen.Update(Key("ctrl+n"));
    // The length is tested before the lines are, so an overlong list is not counted as checked and
    // reports no invalid lines.
    EXPECT_FALSE(update.checked);
    EXPECT_FALSE(SavedList(update.cmd).has_value());
    EXPECT_TRUE(screen.invalidLines.empty());
    std::string view = tui::style::StripAnsi(screen.View({80, 24}));
    EXPECT_NE(view.find(c.message), std::string::npos) << view;
  }
  // Within the limit again, the message goes and the list is checked.
  HostListScreen screen(spec);
  // The text drops from 36 to 17 characters, under the limit of 20. The view is read before
  // ctrl+n, so the message must be gone without a new check.
  screen.Update(Paste("first.example.com\nsecond.example.com"));
  screen.textarea.SetValue("first.example.com");
  EXPECT_EQ(tui::style::StripAnsi(screen.View({80, 24})).find("Too long"), std::string::npos);
  EXPECT_EQ(SavedList(screen.Update(Key("ctrl+n")).cmd), Texts{"first.example.com"});
}

// The area takes twice the limit, so that no paste can pass unseen.
TEST(HostListScreen, TheAreaTakesTwiceTheLimit) {
  // With a limit of 20, a paste of 50 characters is cut at 40, which is still over the limit and
  // so still refused.
  HostListSpec spec = HostsSpec();
  spec.charLimit = 20;
  HostListScreen screen(spec);
  screen.Update(Paste(std::string(50, 'a')));
  EXPECT_EQ(screen.textarea.Length(), 40);
}

// A spec asking for at least one valid name refuses a list without one,
// and says so until the screen is left.
TEST(HostListScreen, NoValidLineWhenOneIsWanted) {
  // The lines are checked here, unlike with an overlong list, but nothing is saved. Without
  // noValidLine the same empty list would be saved and the screen left.
  HostListSpec spec = HostsSpec();
  spec.noValidLine = "\n- One at least";
  HostListScreen screen(spec);
  HostListUpdate update = screen.Update(Key("ctrl+n"));
  EXPECT_TRUE(update.checked);
  EXPECT_FALSE(SavedList(update.cmd).has_value());
  EXPECT_TRUE(screen.noValidLineShown);
  screen.Update(Paste("a.b"));
  update = screen.Update(Key("ctrl+n"));
  EXPECT_EQ(SavedList(update.cmd), Texts{"a.b"});
  EXPECT_NE(tui::style::StripAnsi(screen.View({80, 24})).find("- One at least"), std::string::npos);
}

// The intro is built from the data received so far, so the same screen changes its wording once
// the count arrives. The prompt follows directly because the intro ends with its own line break.
TEST(HostListScreen, IntroFollowsTheReceivedData) {
  HostListScreen screen(HostsSpec());
  EXPECT_NE(tui::style::StripAnsi(screen.View({80, 24})).find("Enter hosts:\n"), std::string::npos);
  screen.Update(ReceiveDataMsg{{{"count", 3}}});
  EXPECT_NE(tui::style::StripAnsi(screen.View({80, 24})).find("Enter 3 hosts:\n>"),
            std::string::npos);
}

// Neither key checks the lines, so "bad" is saved although ctrl+n would refuse it; only the empty
// line is dropped. Going back yields the previous screen, and leaving yields the warning screen
// instead.
TEST(HostListScreen, BackAndExitSaveUnchecked) {
  for (const auto& [key, moves] :
       std::vector<std::pair<std::string, bool>>{{"ctrl+b", true}, {"ctrl+e", false}}) {
    HostListScreen screen(HostsSpec());
    screen.Update(Paste("bad\n\nok.example.com"));
    HostListUpdate update = screen.Update(Key(key));
    EXPECT_FALSE(update.checked);
    EXPECT_EQ(SavedList(update.cmd), (Texts{"bad", "ok.example.com"})) << key;
    EXPECT_EQ(Yields<PrevScreenMsg>(update.cmd), moves) << key;
    EXPECT_EQ(Yields<GoToWarningScreenMsg>(update.cmd), !moves) << key;
    EXPECT_TRUE(screen.invalidLines.empty());
  }
}

TEST(HostListScreen, WindowSizeSetsTheAreaWidth) {
  HostListScreen screen(HostsSpec());
  screen.Update(tui::WindowSizeMsg{72, 20});
  EXPECT_EQ(screen.textarea.Width(), 72);
}

TEST(HostListScreen, ViewShowsInvalidLinesAndTheHint) {
  HostListScreen screen(HostsSpec());
  std::string empty = tui::style::StripAnsi(screen.View({80, 24}));
  EXPECT_EQ(empty.find("Press ENTER for another."), std::string::npos) << empty;
  EXPECT_NE(empty.find("Enter hosts:\n>host.example.com"), std::string::npos) << empty;

  screen.Update(Paste("bad\na.b\nworse\n"));
  screen.Update(Key("ctrl+n"));
  std::string view = tui::style::StripAnsi(screen.View({80, 24}));
  EXPECT_NE(view.find("\n- Bad lines: 1, 3\nPress ENTER for another."), std::string::npos) << view;

  // A corrected list clears the message.
  screen.textarea.SetValue("a.b");
  screen.Update(Key("ctrl+n"));
  view = tui::style::StripAnsi(screen.View({80, 24}));
  EXPECT_EQ(view.find("Bad lines"), std::string::npos) << view;
}

// While the help page is open, ctrl+n closes it and does not reach the list: nothing is checked
// and the text stays as it was.
TEST(HostListScreen, HelpPageTakesTheKeys) {
  HostListScreen screen(HostsSpec());
  screen.Update(Key("ctrl+h"));
  EXPECT_NE(tui::style::StripAnsi(screen.View({80, 24})).find("Install - Hosts - Help"),
            std::string::npos);
  HostListUpdate update = screen.Update(Key("ctrl+n"));
  EXPECT_FALSE(update.checked);
  EXPECT_FALSE(screen.chrome.helpDisplayed);
  EXPECT_EQ(screen.textarea.Value(), "");
}

}  // namespace
}  // namespace ondra::wizard
