/*
 * Asks for a typed word before a conversion, next to a scrollable summary of what will change. The
 * stored answers arrive as a message, from which ChangesSummary assembles the text. Keys go first
 * to the chrome; what it leaves over goes to the field when that has focus, and to the box
 * otherwise. The box is not kept: Box rebuilds it from the text, the size and the scroll offset,
 * for drawing and for scrolling alike.
 */
#include "wizard/components/kx/screens/upgrade/confirmConvert/confirmConvert.h"

#include <vector>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/common/textInput.h"
#include "wizard/common/vpscrollbar.h"
#include "wizard/components/kx/screens/upgrade/confirmConvert/texts.h"
#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::upgrade::confirmConvert {

namespace {

// The box's size against the terminal's, and the summary's wrap widths.
constexpr int kBoxColumnsLess = 3;
// The rows left for everything around the box. The number is fixed, so a longer text above or
// below the box needs a larger one.
constexpr int kBoxRowsLess = 16;
constexpr int kBoxPadding = 2;
// The text is wrapped to the inside of the box (its border and padding
// off), so that the box never cuts a line.
constexpr int kTextColumnsLess = kBoxColumnsLess + 2 + kBoxPadding;
constexpr int kRenderColumnsLess = 3;

bool HasText(const DataStore& data, const std::string& key) {
  const auto* text = DataAs<std::string>(data, key);
  return text != nullptr && !text->empty();
}

// On 80 columns the box is 77 wide and the text is wrapped to 73, while the renderer may use 77,
// so it finds no line left to break. If rendering fails, the error's message stands in the box
// instead of the summary.
std::string RenderSummary(const std::string& summary, int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width - kRenderColumnsLess;
  // The text is wrapped to the box already; a margin would push it past.
  options.margin = 0;
  // The summary's parts rely on single line breaks, which Markdown would otherwise join into one
  // paragraph.
  options.preserveNewLines = true;
  Result<std::string> rendered =
      tui::markdown::Render(tui::style::Wrap(summary, width - kTextColumnsLess), options);
  return rendered ? *rendered : rendered.error().message();
}

// The scroll bar's text ends with a line break, which the join turns into a
// last row holding nothing; it would only push the field down.
std::string WithoutBlankLastRow(std::string text) {
  const auto lastRow = text.rfind('\n');
  // Only a last row that is empty or all spaces goes, together with the break before it: "a\n  "
  // becomes "a". Text without a break is returned as it is.
  if (lastRow != std::string::npos &&
      text.find_first_not_of(' ', lastRow + 1) == std::string::npos) {
    text.erase(lastRow);
  }
  return text;
}

}  // namespace

std::string ChangesSummary(const DataStore& data) {
  const auto* compilerList = DataAs<std::vector<std::string>>(data, "compiler_hosts");
  const bool compilers = compilerList != nullptr && !compilerList->empty();
  const bool disasterRecovery = DataIsTrue(data, "disaster_recovery_enabled");
  std::string summary = kPrimaryCertificates;
  if (HasText(data, "replica_host")) summary += kReplicaCertificates;
  if (HasText(data, "primary_postgresql_host")) summary += kDatabaseCertificates;
  if (HasText(data, "replica_postgresql_host")) summary += kDatabaseReplicaCertificates;
  if (compilers) summary += kCompilerCertificates;
  summary += kNodeGroups;
  // The heading is added when at least one of the two paragraphs below follows, so it never stands
  // alone.
  if (disasterRecovery || compilers) summary += kCompilerGrouping;
  if (disasterRecovery) summary += kDisasterRecoveryGroups;
  if (compilers) summary += kCompilerGroups;
  return summary;
}

Model::Model() : chrome({"Scroll", "Back", "Exit"}, true), confirmText(TextInput()) {
  // The user reads the summary first; "tab" brings the field in.
  confirmText.Blur();
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = ChromeDataKeys();
  // These are the answers ChangesSummary reads; a new one used there has to be asked for here too.
  keys.insert(keys.end(), {"disaster_recovery_enabled", "compiler_hosts", "replica_host",
                           "primary_postgresql_host", "replica_postgresql_host"});
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

tui::widgets::Viewport Model::Box(ScreenSize size) const {
  tui::widgets::ViewportOptions options;
  options.width = size.width - kBoxColumnsLess;
  options.height = size.height - kBoxRowsLess;
  options.style =
      tui::style::Style().SetBorder(tui::style::RoundedBorder()).PaddingRight(kBoxPadding);
  tui::widgets::Viewport box(options);
  box.SetContent(RenderSummary(changesSummary, size.width));
  // The offset is set after the content, because the range it can take depends on the number of
  // lines.
  box.SetYOffset(offset_);
  return box;
}

// Without focus the message is dropped, so callers can pass on any key without checking first.
tui::Cmd Model::toField(const tui::Msg& msg) {
  if (!confirmText.Focused()) return {};
  auto [field, cmd] = confirmText.Update(msg);
  confirmText = std::move(field);
  return cmd;
}

tui::Cmd Model::onKey(const tui::KeyMsg& key, ScreenSize size) {
  if (key.key == "tab") {
    if (confirmText.Focused()) {
      confirmText.Blur();
      return {};
    }
    // Focus has to come before toField, which ignores the key while the field is blurred.
    tui::Cmd focus = confirmText.Focus();
    return tui::Batch({std::move(focus), toField(key)});
  }
  // Taken before HandleKey, which may flip the flag; the comparison under Handled then tells a
  // help toggle, which is saved, from other handled keys.
  const bool fullHelp = chrome.help.ShowAll();
  switch (chrome.HandleKey(key, size)) {
    case ChromeKey::Continue:
      // Exactly the word: "convert" or "CONVERT " is not a decision.
      validation.confirmComplete = confirmText.Value() == kConfirmWord;
      if (validation.confirmComplete) {
        return tui::Sequence({SaveDataCmd(chrome.ToggleState()), NextScreenCmd()});
      }
      // A wrong word keeps the user here, with the error shown until an "enter" finds the right
      // one.
      return toField(key);
    case ChromeKey::Back:
      return tui::Batch(
          {tui::Sequence({SaveDataCmd(chrome.ToggleState()), PrevScreenCmd()}), toField(key)});
    case ChromeKey::Exit:
      return tui::Batch({tui::Sequence({SaveDataCmd(chrome.ToggleState()), GoToWarningScreenCmd()}),
                         toField(key)});
    case ChromeKey::Handled:
      if (chrome.help.ShowAll() != fullHelp) return SaveDataCmd(chrome.ToggleState());
      return {};
    case ChromeKey::Unhandled:
      if (confirmText.Focused()) return toField(key);
      {
        // The key scrolls a temporary box, and only its offset is kept. The size must be the one
        // used for drawing, or the scroll limits would differ from what the user sees.
        auto [box, cmd] = Box(size).Update(key);
        offset_ = box.YOffset();
        return cmd;
      }
  }
  return {};
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  return Update(msg, CurrentScreenSize());
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg, ScreenSize size) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // The text is built once for each reply, not on every drawing.
    next.changesSummary = ChangesSummary(received->Values);
    return {next, {}};
  }
  if (tui::MsgAs<tui::WindowSizeMsg>(msg)) return {next, tui::ClearScreen()};
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    tui::Cmd cmd = next.onKey(*key, size);
    return {next, cmd};
  }
  // The cursor's blinking, while the field has focus.
  tui::Cmd cmd = next.toField(msg);
  return {next, cmd};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string body = kWarning;
  body += WithoutBlankLastRow(AddScrollBar(Box(size)));
  body += "\n\n";
  body += kReviewed;
  body += FieldView(confirmText, size.width);
  body += "\n";
  if (!validation.confirmComplete) body += ErrorStyle(kNotConfirmed) + "\n";
  return chrome.View(kTitle, body, size);
}

}  // namespace ondra::wizard::screens::upgrade::confirmConvert
