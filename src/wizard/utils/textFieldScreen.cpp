/*
 * Runs a one-line text screen from its TextFieldSpec and builds such a spec for host names. Update
 * shows each message to the chrome first; data replies and window sizes end there, and other
 * messages go on to the field unless the key was Continue or the help page was showing. A reply
 * fills the field from the answer key and gathers the extra keys in received_ for the problem
 * rule. checkField sets valid and problemText together, and body picks the error line from them.
 */
#include "wizard/utils/textFieldScreen.h"

#include <algorithm>

#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"
#include "wizard/common/textInput.h"
#include "wizard/preflight/preflight.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard {

namespace {

// Followed by the screen's placeholder, an example of a name that passes.
constexpr const char* kInvalidHostName =
    "- Invalid hostname: enter a fully qualified domain name, such as ";

}  // namespace

std::string FieldView(const tui::widgets::TextInput& field, int width) {
  std::string shown = field.View();
  if (tui::style::Width(shown) <= width) return shown;
  // The narrowing is done on a copy, so the caller's field keeps its own width and scroll
  // position.
  tui::widgets::TextInput narrow = field;
  int promptWidth = tui::style::Width(field.Options().prompt);
  // The option covers the value without the prompt: 20 cells with a 2-cell prompt leave 18. The
  // floor of 1 covers a screen no wider than the prompt.
  narrow.Options().width = std::max(1, width - promptWidth);
  narrow.SetCursor(field.Position());  // brings the cursor back into the narrower window
  return narrow.View();
}

// Members are initialised in declaration order, so chrome copies from spec before spec_ moves it
// away. The constructor body must read spec_, not spec.
TextFieldScreen::TextFieldScreen(TextFieldSpec spec)
    : field(TextInput()), chrome(spec.bindings, spec.hideHelp), spec_(std::move(spec)) {
  field.Options().placeholder = spec_.placeholder;
  field.Focus();  // the blink starts with Init's command
  chrome.helpPage = spec_.helpPage;
}

tui::Cmd TextFieldScreen::Init() const {
  std::vector<std::string> keys = {spec_.answerKey};
  keys.insert(keys.end(), spec_.extraKeys.begin(), spec_.extraKeys.end());
  for (std::string& key : ChromeDataKeys()) keys.push_back(std::move(key));
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

DataStore TextFieldScreen::DataToSave() const {
  DataStore values = chrome.ToggleState();
  values[spec_.answerKey] = field.Value();
  return values;
}

tui::Cmd TextFieldScreen::saveThen(tui::Cmd move) const {
  // A sequence, not a batch, because the save has to come before the move.
  return tui::Sequence({SaveDataCmd(DataToSave()), std::move(move)});
}

// The problem rule runs only on a value that passed check, and its text is cleared first so an
// earlier error cannot linger. A spec without a check function fails every value.
void TextFieldScreen::checkField() {
  valid = spec_.check && spec_.check(field.Value());
  problemText.clear();
  if (valid && spec_.problem) {
    problemText = spec_.problem(field.Value(), received_);
    valid = problemText.empty();
  }
}

tui::Cmd TextFieldScreen::Update(const tui::Msg& msg) {
  chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    for (const std::string& key : spec_.extraKeys) {
      // An extra key missing from this reply keeps the value received earlier.
      if (auto it = received->Values.find(key); it != received->Values.end()) {
        received_[key] = it->second;
      }
    }
    if (const auto* text = DataAs<std::string>(received->Values, spec_.answerKey)) {
      field.SetValue(*text);
    }
    return {};
  }
  if (tui::MsgAs<tui::WindowSizeMsg>(msg) != nullptr) return {};

  tui::Cmd cmd;
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    // Read before HandleKey, which clears the flag when the key closes the page.
    bool helpWasShown = chrome.helpDisplayed;
    switch (chrome.HandleKey(*key)) {
      case ChromeKey::Continue:
        checkField();
        checked_ = true;
        return valid ? saveThen(NextScreenCmd()) : tui::Cmd{};
      case ChromeKey::Back:
        // The values to save are collected here, before the same key reaches the field below.
        cmd = saveThen(PrevScreenCmd());
        break;
      case ChromeKey::Exit:
        cmd = spec_.saveOnExit ? saveThen(GoToWarningScreenCmd()) : GoToWarningScreenCmd();
        break;
      case ChromeKey::Handled:
        // A key that only closed the help page was not meant for the field.
        if (helpWasShown) return {};
        break;
      case ChromeKey::Unhandled:
        break;
    }
  }
  auto [edited, fieldCmd] = field.Update(msg);
  field = std::move(edited);
  // Until the first "enter" no error appears while typing. After it, the check runs for each
  // message that gets this far, not just for edits.
  if (spec_.recheckWhileTyping && checked_) checkField();
  if (!cmd) return fieldCmd;
  if (!fieldCmd) return cmd;
  return tui::Batch({std::move(cmd), std::move(fieldCmd)});
}

std::string TextFieldScreen::body(int width) const {
  std::string text = spec_.prompt;
  // A wrapped body breaks a long value over lines; an unwrapped one keeps
  // the field on its line, scrolled sideways.
  text += spec_.wrapBody ? field.View() : FieldView(field, width);
  text += '\n';
  if (!valid) {
    // Emptiness is judged when drawing, not when checking: after "enter" on an empty field, typing
    // one letter switches emptyErrorText to errorText even without a new check.
    const bool empty = field.Value().empty() && !spec_.emptyErrorText.empty();
    const std::string& error = !problemText.empty() ? problemText
                               : empty              ? spec_.emptyErrorText
                                                    : spec_.errorText;
    // Wrapped on its own: an unwrapped body still keeps it inside the screen.
    text += ErrorStyle(tui::style::Wrap(error, width));
  }
  if (spec_.lineAfterError) text += '\n';
  return spec_.wrapBody ? tui::style::Wrap(text, width) : text;
}

std::string TextFieldScreen::View() const { return View(CurrentScreenSize()); }

std::string TextFieldScreen::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(spec_.title, size);
  // Laid out here rather than through chrome.View, which would wrap the body even when wrapBody is
  // off.
  return PrintWithLayout(GetTitle(spec_.title, chrome.StepNumber, chrome.TotalSteps, size.width),
                         body(size.width), chrome.HelpBar(), size);
}

TextFieldSpec HostNameField(const HostNameTexts& texts) {
  TextFieldSpec spec;
  spec.title = texts.title;
  spec.prompt = texts.prompt;
  spec.placeholder = texts.placeholder;
  spec.answerKey = texts.answerKey;
  spec.check = IsValidFQDN;
  spec.errorText = std::string(kInvalidHostName) + texts.placeholder;
  spec.helpPage = HelpAsset(texts.helpAsset);
  spec.saveOnExit = texts.saveOnExit;
  spec.wrapBody = texts.wrapBody;
  spec.lineAfterError = texts.lineAfterError;
  // An empty result means this host has no other to differ from, so no extra key is requested and
  // no problem rule is set.
  const std::string_view primary = preflight::DistinctFrom(texts.answerKey);
  if (!primary.empty()) {
    spec.extraKeys = {std::string(primary)};
    // The rule outlives texts, which holds bare pointers, so it keeps its own copies of both keys.
    spec.problem = [key = std::string(texts.answerKey), primary = std::string(primary)](
                       std::string_view host, const DataStore& received) -> std::string {
      const auto* other = DataAs<std::string>(received, primary);
      std::string error = preflight::SameHostError(key, host, primary, other ? *other : "");
      // An empty string means the field passes, so the dash is added only to a real error;
      // otherwise every host would be refused.
      return error.empty() ? error : "- " + error;
    };
  }
  return spec;
}

TextFieldStep HostNameScreen(const HostNameTexts& texts) {
  return TextFieldStep(HostNameField(texts));
}

}  // namespace ondra::wizard
