#include "wizard/components/kx/screens/summary/summary.h"

#include <algorithm>

#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "tui/widgets/key.h"
#include "wizard/common/messages.h"
#include "wizard/common/vpscrollbar.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/summary/summaryText.h"
#include "wizard/components/kx/screens/summary/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::summary {

namespace {

constexpr const char* kUpgradePath = "upgrade";

// The box's size against the terminal's, and the summary's wrap widths.
constexpr int kBoxColumnsLess = 3;
constexpr int kBoxRowsLess = 14;
constexpr int kTextColumnsLess = 5;
constexpr int kRenderColumnsLess = 2;

// The answers are data, not Markdown: a key file path such as
// C:\Users\me\.ssh\id_rsa would lose its backslash before the dot, and a
// name with "*" or "_" around a word would turn italic. Every punctuation
// character is escaped so that the renderer shows the text as typed.
std::string EscapeMarkdown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (std::ispunct(static_cast<unsigned char>(c)) != 0) out += '\\';
    out += c;
  }
  return out;
}

std::string RenderSummary(const std::string& summary, int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width - kRenderColumnsLess;
  // The text is wrapped to the box already; a margin would push it past.
  options.margin = 0;
  options.preserveNewLines = true;
  std::string text = tui::style::Wrap(summary, width - kTextColumnsLess);
  Result<std::string> rendered = tui::markdown::Render(EscapeMarkdown(text), options);
  return rendered ? *rendered : rendered.error().message();
}

// The scroll bar's text ends with a line break, which the join turns into a
// last row holding nothing; it would only push the closing text down.
std::string WithoutBlankLastRow(std::string text) {
  const auto lastRow = text.rfind('\n');
  if (lastRow != std::string::npos &&
      text.find_first_not_of(' ', lastRow + 1) == std::string::npos) {
    text.erase(lastRow);
  }
  return text;
}

}  // namespace

Model::Model(std::string mode)
    : path(std::move(mode)),
      headerPath(toggleControls::HeaderWord(path)),
      chrome({"Scroll", "Check", "Back", "Exit"}) {
  const char* asset = path == kUpgradePath ? kUpgradeHelpAsset : kInstallHelpAsset;
  chrome.helpPage = [asset] { return helpScreens::Asset(asset); };
}

Model NewModel(const std::string& path) { return Model(path); }

tui::Cmd Model::Init() {
  return GetDataCmd({"version", "current_version", "upgrade_version", "download_mode",
                     "primary_host", "replica_host", "dns_alt_names", "sshUser", "sshKeyPath",
                     "compiler_hosts", "primary_postgresql_host", "replica_postgresql_host",
                     kToggledControlsKey, "totalSteps", "currentStep", "managed_node_count",
                     "disaster_recovery_enabled", "sshCredentialsRequired"});
}

tui::widgets::Viewport Model::Box(ScreenSize size) const {
  tui::widgets::ViewportOptions options;
  options.width = size.width - kBoxColumnsLess;
  options.height = size.height - kBoxRowsLess;
  options.style = tui::style::Style().SetBorder(tui::style::RoundedBorder());
  tui::widgets::Viewport box(options);
  box.SetContent(RenderSummary(summary, size.width));
  box.SetYOffset(offset_);
  return box;
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  return Update(msg, CurrentScreenSize());
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg, ScreenSize size) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (tui::Cmd cmd; next.check_.Update(msg, cmd)) {
    return {next, next.check_.Shown() ? std::move(cmd)
                                      : tui::Batch({std::move(cmd), tui::ClearScreen()})};
  }
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.answers_ = received->Values;
    next.summary = path == kUpgradePath ? setUpgradeSummary(received->Values)
                                        : setInstallSummary(received->Values);
    return {next, tui::ClearScreen()};
  }
  if (tui::MsgAs<tui::WindowSizeMsg>(msg)) return {next, tui::ClearScreen()};
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  if (!next.chrome.helpDisplayed &&
      tui::widgets::Matches(*key, toggleControls::BindingNamed("Check"))) {
    return {next,
            tui::Batch({next.check_.Start(CheckRequest(next.answers_, path)), tui::ClearScreen()})};
  }
  const bool fullHelp = next.chrome.help.ShowAll();
  switch (next.chrome.HandleKey(*key, size)) {
    case ChromeKey::Continue:
      return {next, NextScreenCmd()};
    case ChromeKey::Back:
      return {next, tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), PrevScreenCmd()})};
    case ChromeKey::Exit:
      return {next, GoToWarningScreenCmd()};
    case ChromeKey::Handled:
      // The full-help flag is kept at once: this screen saves nothing else.
      if (next.chrome.help.ShowAll() != fullHelp) {
        return {next, SaveDataCmd(next.chrome.ToggleState())};
      }
      return {next, {}};
    case ChromeKey::Unhandled: {
      auto [box, cmd] = next.Box(size).Update(msg);
      next.offset_ = box.YOffset();
      return {next, cmd};
    }
  }
  return {next, {}};
}

std::string Model::title() const { return headerPath + kTitleMiddle + path; }

std::string Model::body(ScreenSize size) const {
  std::string text = WithoutBlankLastRow(AddScrollBar(Box(size)));
  text += "\n\n";
  text += path == kUpgradePath ? kUpgradeClosing : kInstallClosing;
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(title(), size);
  if (check_.Shown()) return check_.View(title(), size);
  return chrome.View(title(), body(size), size);
}

}  // namespace ondra::wizard::screens::summary
