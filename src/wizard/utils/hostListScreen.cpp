#include "wizard/utils/hostListScreen.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "tui/widgets/key.h"
#include "wizard/common/messages.h"
#include "wizard/common/textArea.h"
#include "wizard/utils/terminal_size.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard {

namespace {

constexpr std::string_view kPrompt = ">";
constexpr int kStartRows = 2;
// The text area takes this many times the list's limit.
constexpr int kRoomPastLimit = 2;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Rows the layout takes besides the body: title, underline, the blank line
// under it, and the two rows of the full help bar.
constexpr int kLayoutRows = 5;

int CountBreaks(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool IsNextKey(const tui::KeyMsg& key) {
  return tui::widgets::Matches(key, toggleControls::BindingNamed("Next"));
}

}  // namespace

HostListScreen::HostListScreen(HostListSpec spec)
    : textarea(TextArea()), chrome(spec.bindings), spec_(std::move(spec)) {
  auto& options = textarea.Options();
  // Built as a string first: assigning the literal trips a false overlap
  // warning of g++ 12.
  options.prompt = std::string(kPrompt);
  options.placeholder = spec_.placeholder;
  options.width = GetTerminalWidth();
  limit_ = spec_.charLimit > 0 ? spec_.charLimit : options.charLimit;
  // Room past the limit: a paste that runs over it shows whole, and is
  // refused as too long rather than cut into a wrong last name.
  if (limit_ > 0) options.charLimit = kRoomPastLimit * limit_;
  textarea.SetHeight(kStartRows);
  // Focused from the start; the blinking starts with Init's message.
  textarea.Focus();
  chrome.helpPage = spec_.helpPage;
  if (spec_.intro) intro_ = spec_.intro(DataStore{});
}

tui::Cmd HostListScreen::Init() const {
  std::vector<std::string> keys = {spec_.listKey};
  keys.insert(keys.end(), spec_.extraKeys.begin(), spec_.extraKeys.end());
  keys.insert(keys.end(), {kToggledControlsKey, "totalSteps", "currentStep"});
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

bool HostListScreen::TooLong() const { return limit_ > 0 && textarea.Length() > limit_; }

std::vector<std::string> HostListScreen::Hosts() const {
  std::vector<std::string> hosts = SplitLines(textarea.Value());
  std::erase_if(hosts, [](const std::string& line) { return line.empty(); });
  return hosts;
}

DataStore HostListScreen::DataToSave() const {
  DataStore values = chrome.ToggleState();
  values[spec_.listKey] = Hosts();
  return values;
}

void HostListScreen::fitHeight() {
  textarea.SetHeight(std::min(textarea.LineCount() + 1, kHostListMaxRows));
}

// A list brought back longer than the area takes (a resumed session or an
// edited run record) is shown whole, not cut: it is refused as too long.
// A list that fits ends with an empty line, and the cursor waits there: the
// next name typed goes onto a line of its own, not onto the end of the last
// name, where it would make one long valid-looking name of two.
void HostListScreen::restore(const std::vector<std::string>& hosts) {
  std::string text = fmt::format("{}", fmt::join(hosts, "\n"));
  const bool fits = limit_ <= 0 || static_cast<int>(text.size()) < limit_;
  if (!text.empty() && fits) text += '\n';
  const int cap = textarea.Options().charLimit;
  textarea.Options().charLimit = 0;
  textarea.SetValue(text);
  if (cap > 0) textarea.Options().charLimit = std::max(cap, textarea.Length());
  fitHeight();
}

HostListUpdate HostListScreen::check() {
  // A list too long is not checked line by line: its last line may be a
  // name cut short, and the user has to shorten the list first anyway.
  if (TooLong()) return {};
  invalidLines = ValidateTextarea(IsValidFQDN, textarea);
  validLines = GetValidCompilers(IsValidFQDN, textarea);
  HostListUpdate result{.checked = true, .cmd = {}};
  const bool noValidLine = !spec_.noValidLine.empty() && validLines.empty();
  if (noValidLine) noValidLineShown = true;  // stays until the screen is left
  if (invalidLines.empty() && !noValidLine)
    result.cmd = tui::Sequence({SaveDataCmd(DataToSave()), NextScreenCmd()});
  return result;
}

HostListUpdate HostListScreen::Update(const tui::Msg& msg) {
  chrome.Apply(msg);
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    textarea.SetWidth(size->width);
    return {};
  }
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    if (const auto* hosts = DataAs<std::vector<std::string>>(received->Values, spec_.listKey)) {
      restore(*hosts);
    }
    if (spec_.intro) intro_ = spec_.intro(received->Values);
    return {};
  }
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    switch (chrome.HandleKey(*key)) {
      case ChromeKey::Handled:
        return {};
      case ChromeKey::Back:
        return {.checked = false,
                .cmd = tui::Sequence({SaveDataCmd(DataToSave()), PrevScreenCmd()})};
      case ChromeKey::Exit:
        return {.checked = false,
                .cmd = tui::Sequence({SaveDataCmd(DataToSave()), GoToWarningScreenCmd()})};
      case ChromeKey::Continue:  // "enter" breaks the line
      case ChromeKey::Unhandled:
        if (IsNextKey(*key)) return check();
        break;
    }
  }
  auto [area, cmd] = textarea.Update(msg);
  textarea = std::move(area);
  fitHeight();
  return {.checked = false, .cmd = cmd};
}

std::string HostListScreen::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(spec_.title, size);
  std::string above = tui::style::Wrap(intro_, size.width);
  std::string below;
  auto error = [&](const std::string& text) {
    below += ErrorStyle(tui::style::Wrap(text, size.width));
  };
  if (!invalidLines.empty()) {
    error(fmt::format("{}{}", spec_.invalidLinesLead, fmt::join(invalidLines, ", ")));
  }
  if (TooLong()) {
    error(fmt::format(fmt::runtime(spec_.tooLongLead), textarea.Length(), limit_));
  }
  if (noValidLineShown) error(spec_.noValidLine);
  if (!textarea.Value().empty()) below += tui::style::Wrap(spec_.addAnotherHint, size.width);
  // On a small terminal a full-grown area and every message would push the
  // help bar off the screen; the area gives up rows instead (it scrolls to
  // keep the cursor in sight).
  tui::widgets::TextArea area = textarea;
  const int room = size.height - kLayoutRows - CountBreaks(above) - CountBreaks(below);
  area.SetHeight(std::max(1, std::min(area.Height(), room)));
  return chrome.View(spec_.title, above + area.View() + below, size);
}

std::pair<HostListStep, tui::Cmd> HostListStep::Update(const tui::Msg& msg) const {
  HostListStep next = *this;
  tui::Cmd cmd = next.screen.Update(msg).cmd;
  return {std::move(next), std::move(cmd)};
}

std::string HostListStep::View() const { return screen.View(CurrentScreenSize()); }

}  // namespace ondra::wizard
