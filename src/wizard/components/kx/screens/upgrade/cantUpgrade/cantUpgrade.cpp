#include "wizard/components/kx/screens/upgrade/cantUpgrade/cantUpgrade.h"

#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/addresses.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/cantUpgrade/texts.h"

namespace ondra::wizard::screens::upgrade::cantUpgrade {

Model::Model(details installed, std::vector<version::Release> releases)
    : currentInstallInfo(std::move(installed)), chrome({}, true), versions(std::move(releases)) {}

Model NewModel(details installed, std::vector<version::Release> releases) {
  return Model(std::move(installed), std::move(releases));
}

tui::Cmd Model::Init() {
  return tui::Batch({tui::ClearScreen(), GetDataCmd({kToggledControlsKey, "config"})});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.chrome.Apply(msg);  // the full-help flag
    using Config = std::map<std::string, std::string>;
    if (const auto* config = DataAs<Config>(received->Values, "config")) {
      if (auto it = config->find("ondra_version"); it != config->end()) {
        next.ondraVersion = it->second;
      }
    }
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  if (next.detailsDisplayed) {
    next.detailsDisplayed = false;
    return {next, {}};
  }
  if (key->key == "ctrl+d") {
    next.detailsDisplayed = true;
    return {next, {}};
  }
  if (key->key == "ctrl+e") return {next, GoToWarningScreenCmd()};
  if (key->key == "ctrl+k") {
    next.chrome.help.SetShowAll(!next.chrome.help.ShowAll());
    return {next, SaveDataCmd(next.chrome.ToggleState())};
  }
  return {next, {}};
}

std::string Model::mainPage(int width) const {
  std::string text = kUnable;
  text += fmt::format(fmt::runtime(kOlder), ondraVersion);
  text += fmt::format(fmt::runtime(kAvailable), ondraVersion);
  for (const auto& release : versions) {
    text += fmt::format(fmt::runtime(kRelease), release.name, release.releaseDate);
  }
  text += fmt::format(fmt::runtime(kDownload), addresses::kOndraDownloadsPage);
  return tui::style::Wrap(text, width) + kViewDetails;
}

std::string Model::detailsPage() const {
  const details& info = currentInstallInfo;
  std::string text = fmt::format(fmt::runtime(kVersionLine), info.kx_version);
  text += fmt::format(fmt::runtime(kConvertLine), info.convert_required ? "yes" : "no");
  text += fmt::format(fmt::runtime(kPrimaryLine), info.primary_host);
  if (!info.replica_host.empty())
    text += fmt::format(fmt::runtime(kReplicaLine), info.replica_host);
  if (!info.compilers.empty()) {
    text += fmt::format(fmt::runtime(kCompilersLine), fmt::join(info.compilers, ", "));
  }
  if (!info.primary_postgresql_host.empty()) {
    text += fmt::format(fmt::runtime(kDatabaseLine), info.primary_postgresql_host);
  }
  if (!info.replica_postgresql_host.empty()) {
    text += fmt::format(fmt::runtime(kDatabaseReplicaLine), info.replica_postgresql_host);
  }
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  // Outside the workflow's steps now: the progress shows as interrupted.
  std::string title = GetTitle(kTitle, -1, -1, size.width);
  if (detailsDisplayed) return PrintWithLayout(title, detailsPage(), kReturn, size);
  return PrintWithLayout(title, mainPage(size.width), kHelp, size);
}

}  // namespace ondra::wizard::screens::upgrade::cantUpgrade
