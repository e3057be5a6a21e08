/*
 * Lets the user pick one release from a list and save it. Update never changes the model it is
 * called on: it copies it, applies the message to the copy and returns that with the next command.
 * Init asks the data store for earlier answers; the message that brings them moves the cursor and
 * sets the fields that Enter and Back later consult. Enter may refuse the choice, which leaves a
 * flag that the next View turns into a warning; Back and Exit save whatever is highlighted.
 */
#include "wizard/components/kx/screens/version/version.h"

#include <fmt/format.h>

#include "base/addresses.h"
#include "tui/style/style.h"
#include "utils/log.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/version/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::version {

namespace {

constexpr const char* kUpgradeMode = "upgrade";

// Keeps the list's order, because body compares an index into releases with the cursor's position
// over these names.
std::vector<std::string> Names(const std::vector<Release>& releases) {
  std::vector<std::string> names;
  for (const Release& release : releases) names.push_back(release.name);
  return names;
}

std::string Note(int width) {
  return tui::style::Style()
      .Foreground(tui::style::Color::Adaptive(kNoteLight, kNoteDark))
      .Render(tui::style::Wrap(kEndOfLifeNote, width));
}

}  // namespace

// Members are initialised in the order they are declared, so path is ready when headerPath reads
// it; mode is already moved from by then and must not be used.
Model::Model(std::string mode, std::vector<Release> list)
    : releases(std::move(list)),
      chrome({"UpDownNav", "Continue", "Back", "Exit"}),
      path(std::move(mode)),
      headerPath(toggleControls::HeaderWord(path)) {
  cursor.choices = Names(releases);
  const char* asset = path == kUpgradeMode ? kUpgradeHelpAsset : kInstallHelpAsset;
  // The lambda holds a pointer to a constant text, not to the model, so it stays valid when Update
  // copies the model and the old one goes away.
  chrome.helpPage = [asset] { return helpScreens::Asset(asset); };
}

Model NewModel(const std::string& mode, bool fallback) {
  if (fallback) return Model(mode, FallbackReleases());
  Result<std::vector<Release>> releases = LoadReleases();
  if (!releases) log::Fatal("{}", releases.error().message());
  return Model(mode, std::move(*releases));
}

const char* Model::AnswerKey() const {
  return path == kUpgradeMode ? "upgrade_version" : "version";
}

tui::Cmd Model::Init() {
  return GetDataCmd({"version", "upgrade_version", "current_version", kToggledControlsKey,
                     "totalSteps", "currentStep", "is_trial", "p1_compiler_count",
                     "p1_suggested_compiler_count"});
}

DataStore Model::dataToSave() const {
  DataStore values = chrome.ToggleState();
  values[AnswerKey()] = cursor.Selected();
  return values;
}

void Model::receive(const DataStore& values) {
  if (const auto* chosen = DataAs<std::string>(values, AnswerKey())) cursor.Select(*chosen);
  if (const auto* installed = DataAs<std::string>(values, "current_version")) {
    currentInstalledVersion = *installed;
  }
  if (const bool* trial = DataAs<bool>(values, "is_trial")) {
    // isTrial alone cannot tell an answer of false from no answer at all.
    isTrialSet = true;
    isTrial = *trial;
  }
  // A resumed session brings the planned count back as a double; this run's
  // calculation stores the recommendation as an int.
  compilersAdded = DataAs<double>(values, "p1_compiler_count") != nullptr ||
                   DataAs<int>(values, "p1_suggested_compiler_count") != nullptr;
}

tui::Cmd Model::onEnter() {
  const bool upgrading = path == kUpgradeMode && !currentInstalledVersion.empty();
  // The same release is caught first, by exact text. IsNewerRelease would also say no to it, so
  // the downgrade test requires validation, which keeps the two warnings apart. With 2023.8.9
  // installed, choosing 2023.8.9 clears validation, 2023.8.8 sets downgrade and 2023.8.10 passes.
  validation = !(upgrading && currentInstalledVersion == cursor.Selected());
  // The same rule as the eligibility check: Kolvex is never downgraded.
  downgrade =
      upgrading && validation && !IsNewerRelease(currentInstalledVersion, cursor.Selected());
  // An empty command keeps the user on this screen with nothing saved.
  if (!validation || downgrade) return {};
  return tui::Sequence({SaveDataCmd(dataToSave()), NextScreenCmd()});
}

// Back leads to the planning screens only when this run went through them;
// otherwise (the upgrade workflow, or a resumed session that skipped them)
// to the start with the session list.
tui::Cmd Model::onBack() const {
  bool planned = isTrialSet && (isTrial || !compilersAdded);
  return tui::Sequence(
      {SaveDataCmd(dataToSave()), planned ? PrevScreenCmd() : ReturnToLoadSessionCmd()});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  // The chrome goes first because the reply to Init also carries its toggle key, and the branch
  // below returns early.
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.receive(received->Values);
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue: {
      // onEnter sets the warning flags on next, so it must run before next is copied into the
      // result. Braces evaluate left to right: {next, next.onEnter()} would copy the old flags.
      tui::Cmd cmd = next.onEnter();
      return {next, cmd};
    }
    case ChromeKey::Back:
      return {next, next.onBack()};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()})};
    case ChromeKey::Unhandled:
      // Moving the cursor leaves the flags alone, so a warning stays until the next Enter judges
      // the new choice.
      if (key->key == "up") next.cursor.Up();
      if (key->key == "down") next.cursor.Down();
      return {next, {}};
    case ChromeKey::Handled:
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::body(int width) const {
  std::string text =
      fmt::format(fmt::runtime(kQuestion), path == kUpgradeMode ? kUpgradeVerb : kInstallVerb);
  for (size_t i = 0; i < releases.size(); ++i) {
    const Release& release = releases[i];
    text += static_cast<int>(i) == cursor.position ? "[*] " : "[ ] ";
    // A labelled, installed release under the cursor reads "[*] 2025.8.0 - January 2026 (latest)
    // (installed)".
    text += release.name + " - " + release.releaseDate;
    if (!release.label.empty()) text += " (" + release.label + ")";
    if (release.name == currentInstalledVersion) text += kInstalledMark;
    text += "\n";
  }
  text += "\n" + Note(width);
  if (!validation) {
    text += "\n" + tui::style::Wrap(
                       std::string(kSameVersion) + addresses::kOndraDownloadPage + "\n", width);
  }
  if (downgrade) {
    // The downgrade flag is also set when the installed release does not read as a version, since
    // nothing counts as newer than it; that reason then replaces the "older" text.
    std::string why = UnreadableInstalled(currentInstalledVersion);
    if (why.empty()) why = kOlderVersion;
    text += "\n" + ErrorStyle(tui::style::Wrap(why, width)) + "\n";
  }
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string title = headerPath + kTitle;
  if (chrome.helpDisplayed) return chrome.HelpPageView(title, size);
  return chrome.View(title, body(size.width), size);
}

}  // namespace ondra::wizard::screens::version
