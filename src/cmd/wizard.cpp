/*
 * Builds the interactive wizard command. WizardCmd describes a command that takes no arguments,
 * and WizardAction supplies what it runs: measure the terminal, show a tip and wait for Enter when
 * it is too small, then start the wizard in either case.
 */
#include <iostream>

#include <fmt/format.h>

#include "cmd/root.h"
#include "cmd/utils.h"
#include "tui/style/style.h"
#include "wizard/utils/terminal_size.h"
#include "wizard/wizard.h"

namespace ondra::cmd {
namespace {

constexpr int kMinWidth = 100;
constexpr int kMinHeight = 30;

Action WizardAction(std::string version) {
  // The version is captured by value because the action runs after this function has returned.
  return [version](Command&, const std::vector<std::string>&) -> Result<> {
    int width = wizard::GetTerminalWidth();
    int height = wizard::GetTerminalHeight();
    // One short side is enough: 120x24 brings the tip because 24 is below 30, while exactly 100x30
    // does not.
    if (width < kMinWidth || height < kMinHeight) {
      // Wrapped here, at the words: the terminal itself would break them.
      std::cout << tui::style::Wrap(
                       fmt::format("Tip: The current dimensions of this terminal window are "
                                   "{}x{}. For a better experience, resize to a minimum of {}x{}.",
                                   width, height, kMinWidth, kMinHeight),
                       width)
                << "\n";
      waitForEnter();
    }
    return wizard::Wizard(version, LogFileName());
  };
}

}  // namespace

Command WizardCmd(const std::string& version) {
  Command wizard;
  wizard.use = "wizard";
  wizard.shortDescription = "Install or upgrade KX interactively";
  wizard.longDescription =
      "Use wizard for an interactive installation or upgrade experience.\nBased on information "
      "you provide about your requirements, Ondra automatically configures your KX installation.";
  wizard.preRun = PreRunWizard;
  wizard.run = WizardAction(version);
  wizard.args = {.minArgs = 0, .maxArgs = 0};
  return wizard;
}

}  // namespace ondra::cmd
