#pragma once

// The download mode: whether the hosts fetch the product themselves
// ("direct") or it is fetched on this machine and copied to them (the
// air-gapped way, saved as "tarrowhost"). Built once per workflow with its
// mode, "install" or "upgrade", which decides the texts.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::direct_download {

class Model {
 public:
  explicit Model(std::string mode);

  // Asks for the saved mode and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "download_mode" ("tarrowhost" or "direct") and the full-help flag.
  DataStore dataToSave() const;

  // Row 0 is the air-gapped way, row 1 the direct one; the labels are the
  // row texts without the mode.
  ChoiceCursor cursor;
  ScreenChrome chrome;
  std::string path;        // "install" or "upgrade"
  std::string headerPath;  // "Install" or "Upgrade"

 private:
  std::string body() const;
};

Model NewModel(const std::string& mode);

}  // namespace ondra::wizard::screens::direct_download
