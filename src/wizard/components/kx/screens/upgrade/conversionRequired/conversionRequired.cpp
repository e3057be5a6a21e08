#include "wizard/components/kx/screens/upgrade/conversionRequired/conversionRequired.h"

#include <vector>

#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/upgrade/conversionRequired/texts.h"

namespace ondra::wizard::screens::upgrade::conversionRequired {

namespace {

std::string NonEmptyText(const DataStore& data, const std::string& key) {
  const auto* text = DataAs<std::string>(data, key);
  return text ? *text : std::string();
}

std::string Joined(const std::vector<std::string>& hosts) {
  std::string joined;
  for (const auto& host : hosts) {
    if (!joined.empty()) joined += ", ";
    joined += host;
  }
  return joined;
}

}  // namespace

std::string CurrentInfo(const DataStore& data) {
  std::string info;
  if (const auto* primary = DataAs<std::string>(data, "primary_host")) {
    info += kPrimary + *primary + "\n";
  }
  if (auto replica = NonEmptyText(data, "replica_host"); !replica.empty()) {
    info += kReplica + replica + "\n";
  }
  const auto* compilers = DataAs<std::vector<std::string>>(data, "compiler_hosts");
  if (compilers != nullptr && !compilers->empty()) info += kCompilers + Joined(*compilers) + "\n";
  if (auto database = NonEmptyText(data, "primary_postgresql_host"); !database.empty()) {
    info += kDatabase + database + "\n";
  }
  if (auto replica = NonEmptyText(data, "replica_postgresql_host"); !replica.empty()) {
    info += kDatabaseReplica + replica + "\n";
  }
  return info;
}

Model::Model() : chrome({"UpDownNav", "Continue", "Back", "Exit"}) {
  cursor.choices = {kYes, kNo};
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = {"primary_host", "replica_host", "compiler_hosts",
                                   "primary_postgresql_host", "replica_postgresql_host"};
  for (auto& key : ChromeDataKeys()) keys.push_back(std::move(key));
  return GetDataCmd(std::move(keys));
}

tui::Cmd Model::onKey(const tui::KeyMsg& key) {
  switch (chrome.HandleKey(key)) {
    case ChromeKey::Continue:
      // Only the first row goes on; the other leaves the wizard, which saves
      // the session on its way out.
      if (cursor.position != 0) return tui::Quit();
      return tui::Sequence({SaveDataCmd(chrome.ToggleState()), NextScreenCmd()});
    case ChromeKey::Back:
      // Going back one step would land on discovery, which runs again on
      // every visit; the credentials before it are what the user can change.
      return tui::Sequence({SetWorkflowCmd(kWorkflow), GoToScreenCmd(kBackStep)});
    case ChromeKey::Exit:
      return tui::Sequence({SaveDataCmd(chrome.ToggleState()), GoToWarningScreenCmd()});
    case ChromeKey::Handled:
      return {};
    case ChromeKey::Unhandled:
      if (key.key == "up") cursor.Up();
      if (key.key == "down") cursor.Down();
      return {};
  }
  return {};
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key != nullptr) return {next, next.onKey(*key)};
  // While the help page shows, whatever arrives first closes it. A data
  // reply still counts: the summary could not be built again otherwise.
  next.chrome.helpDisplayed = false;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.chrome.Apply(msg);
    next.currentInfo = CurrentInfo(received->Values);
    return {next, tui::ClearScreen()};
  }
  // Window sizes included: the help bar keeps its width.
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(kTitle, size);
  std::string body = std::string(kRetrieved) + kComponents + currentInfo + kNotCompatible;
  return chrome.View(kTitle, body + cursor.Rows(), size);
}

}  // namespace ondra::wizard::screens::upgrade::conversionRequired
