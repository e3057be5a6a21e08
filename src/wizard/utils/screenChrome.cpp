#include "wizard/utils/screenChrome.h"

#include "tui/style/style.h"
#include "tui/widgets/key.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/markdownView.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard {

namespace {

bool KeyIs(const tui::KeyMsg& key, const toggleControls::BindingTable& table, const char* name) {
  return tui::widgets::Matches(key, table.at(name));
}

}  // namespace

std::vector<std::string> ChromeDataKeys() {
  return {kToggledControlsKey, "currentStep", "totalSteps"};
}

ScreenChrome::ScreenChrome(std::vector<std::string> bindings, bool hideHelp)
    : bindings_(std::move(bindings)), hideHelp_(hideHelp) {}

void ScreenChrome::Apply(const tui::Msg& msg) {
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    help.SetWidth(size->width);
    return;
  }
  const auto* received = tui::MsgAs<ReceiveDataMsg>(msg);
  if (received == nullptr) return;
  if (const bool* toggled = DataAs<bool>(received->Values, kToggledControlsKey)) {
    help.SetShowAll(*toggled);
  }
  if (const int* step = DataAs<int>(received->Values, "currentStep")) StepNumber = *step;
  if (const int* total = DataAs<int>(received->Values, "totalSteps")) TotalSteps = *total;
}

ChromeKey ScreenChrome::HandleKey(const tui::KeyMsg& key) {
  if (helpDisplayed) {
    helpDisplayed = false;
    return ChromeKey::Handled;
  }
  const auto& toggles = toggleControls::ToggleBindings();
  const auto& screen = toggleControls::ScreenBindings();
  if (!hideHelp_ && KeyIs(key, toggles, "Help")) {
    helpDisplayed = true;
    return ChromeKey::Handled;
  }
  if (KeyIs(key, toggles, "ShowShortcuts")) {
    help.SetShowAll(!help.ShowAll());
    return ChromeKey::Handled;
  }
  if (KeyIs(key, screen, "Continue")) return ChromeKey::Continue;
  if (KeyIs(key, screen, "Back")) return ChromeKey::Back;
  if (KeyIs(key, screen, "Exit")) return ChromeKey::Exit;
  return ChromeKey::Unhandled;
}

std::string ScreenChrome::HelpBar() const {
  return help.View(toggleControls::CreateKeyMap(bindings_, hideHelp_));
}

std::string ScreenChrome::View(std::string_view title, std::string_view body) const {
  return PrintWithLayout(GetTitle(title, StepNumber, TotalSteps),
                         tui::style::Wrap(body, GetTerminalWidth()), HelpBar());
}

std::string ScreenChrome::HelpPageView(std::string_view title,
                                       const Result<std::string>& page) const {
  if (!page) return page.error().message();
  std::string helpTitle = std::string(title) + " - Help";
  return PrintWithLayout(GetTitle(helpTitle, StepNumber, TotalSteps), MarkdownViewPort(*page),
                         "Press any key to return");
}

DataStore ScreenChrome::ToggleState() const { return {{kToggledControlsKey, help.ShowAll()}}; }

}  // namespace ondra::wizard
