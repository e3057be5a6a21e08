#pragma once

// The review screen, the last before a run: the answers of the installation
// or the upgrade in a bordered, scrolling box, and ENTER to start. Before an
// installation starts, the installed Tarrow version is checked (off the UI
// loop); an unsupported one keeps the user here with a line saying so.

#include <optional>
#include <string>
#include <utility>

#include "tui/tea.h"
#include "tui/widgets/viewport.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::summary {

// The answer of the Tarrow check started by "enter" in install mode.
struct TarrowCheckedMsg {
  std::string version;  // as "tarrow --version" gave it; empty when unreadable
  bool supported = false;
};

// CheckTarrowCmd runs the installed tool's version check and yields a
// TarrowCheckedMsg.
tui::Cmd CheckTarrowCmd();

class Model {
 public:
  explicit Model(std::string path);

  // Asks for every answer the summary shows and the chrome's keys.
  tui::Cmd Init();
  // The size lays out the box for the scroll keys: the terminal's unless
  // given.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg, ScreenSize size) const;
  // The box is sized for the terminal on every drawing.
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The box as it is drawn at this size, scrolled where the user left it.
  tui::widgets::Viewport Box(ScreenSize size) const;

  std::string path;        // "install" or "upgrade"
  std::string headerPath;  // "Install" or "Upgrade"
  std::string summary;     // the summary lines, before wrapping and rendering
  ScreenChrome chrome;
  // The version the last check refused ("unknown" when none could be read).
  std::optional<std::string> unsupportedVersion;
  // A check is running: another "enter" would move on twice.
  bool checking = false;

 private:
  std::string title() const;
  std::string body(ScreenSize size) const;

  int offset_ = 0;  // lines scrolled past
};

Model NewModel(const std::string& path);

}  // namespace ondra::wizard::screens::summary
