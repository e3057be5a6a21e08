/*
 * Drives TextFieldScreen with key, paste and data messages and checks the commands it returns, its
 * public state and its rendered text. Spec supplies a screen whose check accepts "42", and Type
 * feeds it keys and hands back the last command. Collect runs that command and flattens the
 * result, which Outcome and SavedAnswer then reduce to strings that case tables can compare. View
 * checks go through Plain, so text can be matched without styling codes. The screen tests build a
 * new screen per case, so nothing typed in one case reaches the next.
 */
#include "wizard/utils/textFieldScreen.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "support/case_text.h"
#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"
#include "wizard/common/textInput.h"

namespace ondra::wizard {
namespace {

using ondra::testing::Key;
using ondra::testing::Paste;

// The messages a command yields, sequences and batches opened up.
void Collect(const tui::Cmd& cmd, std::vector<tui::Msg>& out) {
  // An empty command adds nothing, so callers can pass on whatever Update returned and read an
  // empty list as "no message".
  if (!cmd) return;
  tui::Msg msg = cmd();
  // Steps may be sequences or batches themselves, hence the recursion. Walking depth first keeps
  // the listed order, which is why {"save", "next"} in a case table also checks that the save
  // comes before the move.
  if (const auto* sequence = tui::MsgAs<tui::SequenceMsg>(msg)) {
    for (const tui::Cmd& step : sequence->cmds) Collect(step, out);
  } else if (const auto* batch = tui::MsgAs<tui::BatchMsg>(msg)) {
    for (const tui::Cmd& step : batch->cmds) Collect(step, out);
  } else {
    out.push_back(std::move(msg));
  }
}

// "save", "next", "prev", "warning", "get", "blink" or "?" for each message.
std::vector<std::string> Outcome(const tui::Cmd& cmd) {
  std::vector<tui::Msg> msgs;
  Collect(cmd, msgs);
  std::vector<std::string> names;
  for (const tui::Msg& msg : msgs) {
    if (tui::MsgAs<SaveDataMsg>(msg)) {
      names.emplace_back("save");
    } else if (tui::MsgAs<NextScreenMsg>(msg)) {
      names.emplace_back("next");
    } else if (tui::MsgAs<PrevScreenMsg>(msg)) {
      names.emplace_back("prev");
    } else if (tui::MsgAs<GoToWarningScreenMsg>(msg)) {
      names.emplace_back("warning");
    } else if (tui::MsgAs<GetDataMsg>(msg)) {
      names.emplace_back("get");
    } else if (tui::MsgAs<tui::widgets::InitialBlinkMsg>(msg)) {
      names.emplace_back("blink");
    } else {
      // An unknown message gets a name instead of being skipped, so an unexpected extra command
      // makes the comparison fail.
      names.emplace_back("?");
    }
  }
  return names;
}

// The value saved under "answer" by the command, or "(none)".
std::string SavedAnswer(const tui::Cmd& cmd) {
  std::vector<tui::Msg> msgs;
  Collect(cmd, msgs);
  for (const tui::Msg& msg : msgs) {
    // A save without a string under "answer" does not end the search, so "(none)" covers both no
    // save and a save lacking that value.
    if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
      if (const auto* text = DataAs<std::string>(save->Values, "answer")) return *text;
    }
  }
  return "(none)";
}

using Outcomes = std::vector<std::string>;

// Returned by value, so a test can change one setting before building its screen. The check takes
// exactly "42": a lone "4", "bad" and the empty text fail it.
TextFieldSpec Spec() {
  TextFieldSpec spec;
  spec.title = "Install - Answer";
  spec.prompt = "Enter the answer:\n";
  spec.placeholder = "forty-two";
  spec.answerKey = "answer";
  spec.check = [](std::string_view text) { return text == "42"; };
  spec.errorText = "- Wrong answer";
  spec.helpPage = [] { return Result<std::string>("# Answer help\n\nSome words.\n"); };
  return spec;
}

// Keys typed one by one; the commands of typing (cursor blinks) are dropped,
// the last key's command is returned.
tui::Cmd Type(TextFieldScreen& screen, const std::vector<std::string>& keys) {
  tui::Cmd last;
  for (const auto& key : keys) last = screen.Update(tui::Msg(Key(key)));
  return last;
}

// Escape codes are removed because they could split a phrase that a test searches for.
std::string Plain(const TextFieldScreen& screen, ScreenSize size = {100, 30}) {
  return tui::style::StripAnsi(screen.View(size));
}

bool Shows(const TextFieldScreen& screen, const std::string& text) {
  return Plain(screen).find(text) != std::string::npos;
}

TEST(TextFieldScreen, InitAsksForTheAnswerAndTheChromeKeysAndStartsTheCursor) {
  TextFieldScreen screen(Spec());
  std::vector<tui::Msg> msgs;
  Collect(screen.Init(), msgs);
  // Fatal on purpose: the lines below index both messages.
  ASSERT_EQ(msgs.size(), 2u);
  const auto* get = tui::MsgAs<GetDataMsg>(msgs[0]);
  ASSERT_NE(get, nullptr);
  // The vector comparison fixes the order of the requested keys as well as their names.
  EXPECT_EQ(get->Values, (std::vector<std::string>{"answer", "toggled_controls_state",
                                                   "currentStep", "totalSteps"}));
  EXPECT_NE(tui::MsgAs<tui::widgets::InitialBlinkMsg>(msgs[1]), nullptr);
  EXPECT_TRUE(screen.field.Focused());
}

TEST(TextFieldScreen, EnterSavesAndMovesOnlyWhenTheCheckPasses) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    Outcomes outcome;
    bool valid;
  };
  // In the last case the failed "4" stays in the field, so typing "2" makes it "42" and the second
  // enter passes. The failing cases expect an empty outcome: neither a save nor a move.
  const Case cases[] = {
      {"passing", {"4", "2", "enter"}, {"save", "next"}, true},
      {"failing", {"4", "enter"}, {}, false},
      {"empty", {"enter"}, {}, false},
      {"fixed after failing", {"4", "enter", "2", "enter"}, {"save", "next"}, true},
  };
  for (const Case& c : cases) {
    TextFieldScreen screen(Spec());
    tui::Cmd cmd = Type(screen, c.keys);
    EXPECT_EQ(Outcome(cmd), c.outcome) << c.name;
    EXPECT_EQ(screen.valid, c.valid) << c.name;
    EXPECT_EQ(Shows(screen, "- Wrong answer"), !c.valid) << c.name;
    if (c.valid) {
      // Outcome has already run this command and SavedAnswer runs it again, so the command has to
      // yield the same save on a second call.
      EXPECT_EQ(SavedAnswer(cmd), "42") << c.name;
    }
  }
}

TEST(TextFieldScreen, ErrorLineStaysWhileTypingUntilTheNextEnter) {
  TextFieldScreen screen(Spec());
  // The "x" fails the check, then is erased and replaced by "42". The field is valid from there
  // on, yet the error line stays because typing does not run the check.
  Type(screen, {"x", "enter", "backspace", "4", "2"});
  EXPECT_EQ(screen.field.Value(), "42");
  EXPECT_TRUE(Shows(screen, "- Wrong answer"));
  Type(screen, {"enter"});
  EXPECT_FALSE(Shows(screen, "- Wrong answer"));
}

TEST(TextFieldScreen, BackSavesUncheckedAndExitSavesUnlessTold) {
  struct Case {
    const char* name;
    bool saveOnExit;
    std::string key;
    Outcomes outcome;
    std::string saved;
  };
  // "bad" would fail the check, so a save here shows that leaving skips it. Back saves with either
  // value of saveOnExit, while exit drops the save when the flag is false.
  const Case cases[] = {
      {"back", true, "ctrl+b", {"save", "prev"}, "bad"},
      {"back, exit not saving", false, "ctrl+b", {"save", "prev"}, "bad"},
      {"exit saving", true, "ctrl+e", {"save", "warning"}, "bad"},
      {"exit not saving", false, "ctrl+e", {"warning"}, "(none)"},
  };
  for (const Case& c : cases) {
    TextFieldSpec spec = Spec();
    spec.saveOnExit = c.saveOnExit;
    TextFieldScreen screen(spec);
    screen.Update(tui::Msg(Paste("bad")));
    tui::Cmd cmd = Type(screen, {c.key});
    EXPECT_EQ(Outcome(cmd), c.outcome) << c.name;
    EXPECT_EQ(SavedAnswer(cmd), c.saved) << c.name;
    // The shortcut must not act as an edit, so the field still holds what was pasted.
    EXPECT_EQ(screen.field.Value(), "bad") << c.name;
  }
}

TEST(TextFieldScreen, FullHelpFlagTravelsWithTheSave) {
  TextFieldScreen screen(Spec());
  Type(screen, {"4", "2", "ctrl+k"});
  std::vector<tui::Msg> msgs;
  Collect(Type(screen, {"enter"}), msgs);
  ASSERT_FALSE(msgs.empty());
  // The save has to be the first message. If it is another type, the reference form of any_cast
  // throws and the test fails.
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
  // One ctrl+k before the save is enough for the stored flag to be false.
  EXPECT_FALSE(*DataAs<bool>(saved, "toggled_controls_state"));
  EXPECT_EQ(*DataAs<std::string>(saved, "answer"), "42");
}

TEST(TextFieldScreen, KeyThatClosesTheHelpPageDoesNotReachTheField) {
  TextFieldScreen screen(Spec());
  Type(screen, {"ctrl+h"});
  EXPECT_TRUE(Shows(screen, "Install - Answer - Help"));
  EXPECT_TRUE(Shows(screen, "Answer help"));
  Type(screen, {"x"});
  EXPECT_FALSE(screen.chrome.helpDisplayed);
  EXPECT_EQ(screen.field.Value(), "");
  // "enter" too only closes the page: nothing is checked or saved.
  Type(screen, {"ctrl+h"});
  // The field is empty here, so an enter that reached the check would fail it and clear valid, as
  // the "empty" case above shows. That makes the valid test below meaningful.
  EXPECT_TRUE(Outcome(Type(screen, {"enter"})).empty());
  EXPECT_FALSE(screen.chrome.helpDisplayed);
  EXPECT_TRUE(screen.valid);
}

TEST(TextFieldScreen, NoHelpPageWhenHidden) {
  TextFieldSpec spec = Spec();
  spec.hideHelp = true;
  // With help hidden a spec may leave the page function null, so ctrl+h must not lead to a call of
  // it.
  spec.helpPage = nullptr;
  TextFieldScreen screen(spec);
  Type(screen, {"ctrl+h"});
  EXPECT_FALSE(screen.chrome.helpDisplayed);
  EXPECT_FALSE(Shows(screen, "CTRL+H"));
}

TEST(TextFieldScreen, ReceivedTextFillsTheFieldAndOtherTypesAreIgnored) {
  TextFieldScreen screen(Spec());
  // Step 4 of 8 gives the 50% looked for below. The trailing space in the answer shows that
  // received text is not trimmed.
  screen.Update(tui::Msg(ReceiveDataMsg{
      {{"answer", std::string("Kept As Typed ")}, {"currentStep", 4}, {"totalSteps", 8}}}));
  EXPECT_EQ(screen.field.Value(), "Kept As Typed ");
  EXPECT_TRUE(Shows(screen, "Progress: 50%"));
  // An int under "answer" is not a string, so the earlier text has to survive.
  screen.Update(tui::Msg(ReceiveDataMsg{{{"answer", 42}}}));
  EXPECT_EQ(screen.field.Value(), "Kept As Typed ");
}

// The body's own lines, between the title's underline and the help bar.
std::string Body(const TextFieldScreen& screen, ScreenSize size) {
  std::string view = Plain(screen, size);
  std::string underline(static_cast<size_t>(size.width), '_');
  // The underline is as wide as the screen, so its length depends on size.
  size_t start = view.find(underline + "\n\n");
  EXPECT_NE(start, std::string::npos);
  // The extra 2 skips the two newlines after the underline: at width 100 the body starts 102 bytes
  // after the match.
  std::string rest = view.substr(start + underline.size() + 2);
  // Without three newlines in a row, find gives npos and the whole rest is returned.
  return rest.substr(0, rest.find("\n\n\n"));
}

TEST(TextFieldScreen, BodyShapes) {
  struct Case {
    const char* name;
    bool wrap;
    bool lineAfterError;
    bool failed;
    std::string body;
  };
  // Body cuts at the first run of three newlines, so blank lines after the error do not show up in
  // the expected text, even with lineAfterError set.
  const Case cases[] = {
      {"plain", true, false, false, "Enter the answer:\n> x "},
      {"failed", true, false, true, "Enter the answer:\n> x \n- Wrong answer"},
      {"unwrapped, line after error", false, true, true, "Enter the answer:\n> x \n- Wrong answer"},
  };
  for (const Case& c : cases) {
    TextFieldSpec spec = Spec();
    spec.wrapBody = c.wrap;
    spec.lineAfterError = c.lineAfterError;
    TextFieldScreen screen(spec);
    Type(screen, {"x"});
    if (c.failed) Type(screen, {"enter"});
    EXPECT_EQ(Body(screen, {100, 30}), c.body) << c.name;
  }
}

TEST(TextFieldScreen, LongValueWrapsOrScrollsWithinTheWidth) {
  // At 153 characters the value is longer than both widths tried below, so it has to wrap or
  // scroll.
  const std::string longValue = std::string(150, 'a') + "END";
  for (bool wrap : {true, false}) {
    for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
      TextFieldSpec spec = Spec();
      spec.wrapBody = wrap;
      TextFieldScreen screen(spec);
      screen.Update(tui::Msg(Paste(longValue)));
      std::string view = Plain(screen, size);
      std::vector<std::string> lines;
      size_t start = 0;
      for (size_t end; (end = view.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(view.substr(start, end - start));
      }
      // The loop stops at the last newline, so the piece after it is added here. A view with 23
      // newlines thus counts as 24 lines.
      lines.push_back(view.substr(start));
      EXPECT_EQ(static_cast<int>(lines.size()), size.height) << wrap << " " << size.width;
      for (const std::string& line : lines) {
        EXPECT_LE(tui::style::Width(line), size.width) << ondra::testing::CaseText(line);
      }
      // The end of the value, where the cursor is, stays in sight.
      EXPECT_NE(view.find("END"), std::string::npos);
      // Without wrapping, the prompt with the start of the value must be visible as well as its
      // end.
      if (!wrap) {
        EXPECT_NE(view.find("> aaa"), std::string::npos);
      }
    }
  }
}

TEST(TextFieldScreen, FieldViewKeepsAFittingFieldAsItIs) {
  tui::widgets::TextInput field = TextInput();
  field.Focus();
  field.SetValue("short");
  // The field fits in 80 columns, so the result must equal View() byte for byte, styling included.
  EXPECT_EQ(FieldView(field, 80), field.View());
  field.SetValue(std::string(100, 'b') + "Z");
  // With the cursor at the front of 101 characters, the visible part starts at the prompt and the
  // final "Z" falls outside the 40 columns.
  field.SetCursor(0);
  std::string narrow = tui::style::StripAnsi(FieldView(field, 40));
  EXPECT_EQ(tui::style::Width(narrow), 40);
  EXPECT_EQ(narrow.rfind("> bbb", 0), 0u);
  EXPECT_EQ(narrow.find('Z'), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard
