/*
 * Asks for confirmation before the program ends. Init clears the terminal, the arrow keys move the
 * cursor, and "enter" turns the cursor row into either a return to the previous screen or a quit.
 * The meaning lies in the row's position and not in its text, so the order of the choices matters.
 */
#include "wizard/components/kx/screens/exitWarning/exitWarning.h"

#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard::screens::exitWarning {

namespace {

constexpr const char* kTitle = "WARNING - Exit Ostrand Installation Manager";
constexpr const char* kQuestion =
    "Are you sure you want to leave Ostrand Installation Manager (Ondra)?\n\n";
constexpr const char* kProceed = "\nPress ENTER to proceed.";
constexpr const char* kHelpLine = "↑↓: navigate   ENTER: continue";

}  // namespace

// Staying has to come first: Update takes row 0 as staying, and it is the row a plain "enter"
// should hit.
std::vector<std::string> DefaultChoices() { return {kStay, kLeave}; }

Model::Model(std::vector<std::string> choices) { cursor.choices = std::move(choices); }

Model NewModel(std::vector<std::string> choices) { return Model(std::move(choices)); }

tui::Cmd Model::Init() { return tui::ClearScreen(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  // Pasted text is dropped here, so a paste can neither move the cursor nor confirm leaving.
  if (key == nullptr || key->paste) return {next, {}};
  if (key->key == "up") next.cursor.Up();
  if (key->key == "down") next.cursor.Down();
  if (key->key == "enter") {
    // Row 0 gives false and goes back; row 1 or higher gives true and quits.
    bool leave = next.cursor.position > 0;
    return {next, leave ? tui::Quit() : PrevScreenCmd()};
  }
  return {next, {}};
}

std::string Model::View() const {
  std::string body = tui::style::Wrap(kQuestion + cursor.Rows() + kProceed, GetTerminalWidth());
  return PrintWithLayout(GetTitle(kTitle, 0, 0), body, kHelpLine);
}

}  // namespace ondra::wizard::screens::exitWarning
