/*
 * Shows the earlier sessions as a list and turns the chosen row into the commands that bring its
 * answers back. Update sends keys to onKey and other messages to the chrome; both work on a copy
 * of the model and return it with a command. Continue goes through resume, which loads the file
 * behind the row, to ResumeCmd, which builds the sequence. Which workflow follows is decided by
 * the session file helpers, not here.
 */
#include "wizard/components/kx/screens/loadSession/loadSession.h"

#include "utils/log.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/utils/session.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::loadSession {

namespace {

constexpr const char* kTitle = "Select a previous session";
constexpr const char* kHelpAsset = "loadsession.md";
constexpr const char* kPrompt = "Which session would you like to return to?\n\n";

// The last session is recognised by its exact path and judged by its content; a failed load stands
// in as an empty store, which names no workflow. Records are judged by path alone.
Resume ResumeFor(const std::string& path, const std::optional<DataStore>& loaded) {
  if (path == kLastSessionPath) return ResumeLastSession(loaded ? *loaded : DataStore{});
  return ResumeRecord(path);
}

}  // namespace

// The order matters: answers are stored before the workflow that uses them is selected, and the
// jump comes last because it needs that workflow. Loading "./data/a_install_b.json" gives save,
// exit sub-screens, select "kxInstall", go to "version".
tui::Cmd ResumeCmd(const std::string& path, const std::optional<DataStore>& loaded) {
  std::vector<tui::Cmd> cmds;
  if (loaded) cmds.push_back(SaveDataCmd(*loaded));
  cmds.push_back(ExitSubscreensCmd());
  Resume resume = ResumeFor(path, loaded);
  if (!resume.workflow.empty()) cmds.push_back(SetWorkflowCmd(resume.workflow));
  if (!resume.workflow.empty() && resume.toRelease) cmds.push_back(GoToScreenCmd(kReleaseScreen));
  return tui::Sequence(std::move(cmds));
}

Model::Model(std::vector<SessionEntry> entries, SessionLoader loader)
    : choices(std::move(entries)),
      chrome({"UpDownNav", "Continue", "Back", "Exit"}),
      loader_(std::move(loader)) {
  // Tests the member, since the parameter has been moved from. Calling an empty std::function
  // would throw.
  if (!loader_) loader_ = [](const std::string& path) { return session::LoadSession(path); };
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
}

Model NewModel() {
  auto entries = ListSessions();
  // Fatal ends the program, so the dereference below is reached only with a list.
  if (!entries) log::Fatal("{}", entries.error().message());
  return Model(std::move(*entries));
}

tui::Cmd Model::Init() {
  return GetDataCmd(
      {kToggledControlsKey, "is_trial", "p1_compiler_count", "p1_suggested_compiler_count"});
}

tui::Cmd Model::resume() const {
  // With an empty list position 0 is already out of range, so enter yields an empty command.
  if (position < 0 || position >= static_cast<int>(choices.size())) return {};
  const auto& path = choices[static_cast<size_t>(position)].filepath;
  return ResumeCmd(path, loader_(path));
}

std::pair<Model, tui::Cmd> Model::onKey(const tui::KeyMsg& key) const {
  Model next = *this;
  // Taken before HandleKey changes the copy, so the Handled case can tell a toggled flag from
  // other handled keys.
  bool fullHelp = chrome.help.ShowAll();
  int rows = static_cast<int>(choices.size());
  switch (next.chrome.HandleKey(key)) {
    case ChromeKey::Continue:
      return {next, resume()};
    case ChromeKey::Back:
      return {next, PrevScreenCmd()};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(chrome.ToggleState()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:
      // The flag is saved at once: this screen has no later save to carry it.
      if (next.chrome.help.ShowAll() != fullHelp) {
        return {next, SaveDataCmd(next.chrome.ToggleState())};
      }
      return {next, {}};
    case ChromeKey::Unhandled:
      // Adding rows before the remainder keeps it from going negative: with 3 rows, up from 0
      // gives 2 and down from 2 gives 0. The rows test prevents a remainder by zero.
      if (rows > 0 && key.key == "up") next.position = (position + rows - 1) % rows;
      if (rows > 0 && key.key == "down") next.position = (position + 1) % rows;
      return {next, {}};
  }
  return {next, {}};
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) return onKey(*key);
  Model next = *this;
  next.chrome.Apply(msg);
  // Outside the workflows: a reply meant for a step screen must not give
  // this one a progress indicator.
  next.chrome.StepNumber = 0;
  next.chrome.TotalSteps = 0;
  return {next, {}};
}

std::string Model::rows() const {
  std::string text;
  for (size_t i = 0; i < choices.size(); ++i) {
    text += static_cast<int>(i) == position ? "[*] " : "[ ] ";
    text += choices[i].name + "\n";
  }
  return text;
}

std::string Model::View() const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(kTitle);
  return PrintWithLayout(GetTitle(kTitle, 0, 0), kPrompt + rows(), chrome.HelpBar());
}

}  // namespace ondra::wizard::screens::loadSession
