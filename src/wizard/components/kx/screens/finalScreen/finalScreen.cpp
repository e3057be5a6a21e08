/*
 * Shows a closing invitation and waits for one of two bindings: one quits, the other returns to
 * the previous screen. Keys are matched through the shared binding table, and the model never
 * changes, so Update hands back a copy of itself every time.
 */
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"

#include <fmt/format.h>

#include "base/addresses.h"
#include "tui/style/style.h"
#include "tui/widgets/key.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard::screens::finalScreen {

namespace {

std::string Invitation() {
  return fmt::format(
      "Your KX licence also covers {} and {}. Add them to get even more out of your "
      "installation: find out how at {}",
      addresses::kCoveredProductA, addresses::kCoveredProductB, addresses::kProductsPage);
}

// Looks the binding up by name, so the keys that count are those in the toggleControls table and
// not literals here.
bool Pressed(const tui::KeyMsg& key, const char* binding) {
  return tui::widgets::Matches(key, toggleControls::BindingNamed(binding));
}

}  // namespace

Model NewModel(std::string titleText) { return Model(std::move(titleText)); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {*this, {}};
  // Quits at once, without the warning screen that other screens open on Exit.
  if (Pressed(*key, "Exit")) return {*this, tui::Quit()};
  if (Pressed(*key, "Back")) return {*this, PrevScreenCmd()};
  return {*this, {}};
}

std::string Model::View() const {
  // The key names here and in the help line below are plain text; if the bindings change, both
  // must be edited by hand.
  std::string body = Invitation() + "\n\nPress CTRL+E to exit\n\n";
  // Step 1 of 1 makes the title show full progress.
  return PrintWithLayout(GetTitle(titleText, 1, 1), tui::style::Wrap(body, GetTerminalWidth()),
                         "CTRL+B: Back");
}

}  // namespace ondra::wizard::screens::finalScreen
