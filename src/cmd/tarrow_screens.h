#pragma once

// The command line's two screens, on the terminal UI in the
// normal screen: the menu offered when the orchestration tool is missing, and
// the download screen with its moving bar. They are lent to the tool check
// (utils/tarrow_install.h) by LendTarrowScreens.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "tui/widgets/progress.h"
#include "utils/tarrow_install.h"

namespace ondra::cmd {

// menuModel: the three choices and a cursor.
struct TarrowMenuModel {
  struct Choice {
    std::string label;
    utils::MenuChoice action;
  };
  std::vector<Choice> choices = {
      {"Open a browser to download Tarrow", utils::MenuChoice::Browser},
      {"Download and install Tarrow", utils::MenuChoice::Download},
      {"Exit", utils::MenuChoice::Exit},
  };
  std::size_t cursor = 0;
  utils::MenuChoice chosen = utils::MenuChoice::Exit;

  tui::Cmd Init() { return {}; }
  std::pair<TarrowMenuModel, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
};

// The check every 500 ms of the download screen.
struct DownloadCheckMsg {};

// downloadModel: the bar and the done flag, over the running download.
struct TarrowDownloadModel {
  explicit TarrowDownloadModel(std::shared_ptr<utils::PackageDownload> job);

  std::shared_ptr<utils::PackageDownload> job;
  tui::widgets::Progress bar;
  bool done = false;
  bool quitByUser = false;

  tui::Cmd Init();
  std::pair<TarrowDownloadModel, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
};

// LendTarrowScreens hands both screens to the tool check.
void LendTarrowScreens();

}  // namespace ondra::cmd
