#pragma once

// The session list: the last session and the newest run records. Choosing
// one loads its answers into the data store and restarts the workflow it
// belongs to, at the release screen when its planning was already done.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/screens/loadSession/sessionFiles.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::loadSession {

// Reads a session file; nothing when it cannot be read or decoded.
using SessionLoader = std::function<std::optional<DataStore>(const std::string& path)>;

class Model {
 public:
  // loader defaults to the session file loader; tests hand in their own.
  explicit Model(std::vector<SessionEntry> entries, SessionLoader loader = {});

  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;

  int position = 0;
  std::vector<SessionEntry> choices;
  ScreenChrome chrome;

 private:
  std::pair<Model, tui::Cmd> onKey(const tui::KeyMsg& key) const;
  tui::Cmd resume() const;
  std::string rows() const;

  SessionLoader loader_;
};

// The commands that follow loading `path`: store what was loaded (nothing
// when nothing was), drop the sub-screens, then select the workflow and
// jump to the release screen as the session calls for.
tui::Cmd ResumeCmd(const std::string& path, const std::optional<DataStore>& loaded);

// NewModel lists the sessions of the working directory. A records folder
// that exists but cannot be read ends the program with a fatal log line.
Model NewModel();

}  // namespace ondra::wizard::screens::loadSession
