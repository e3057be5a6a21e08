#include "wizard/components/kx/screens/sshKeyFilePicker/sshKeyFilePicker.h"

#include <algorithm>
#include <filesystem>

#include "platform/user.h"
#include "tui/style/style.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/sshKeyFilePicker/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/preflight/preflight.h"
#include "wizard/utils/screenChrome.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard::screens::sshKeyFilePicker {

namespace {

namespace style = tui::style;

// The list and the legend share the width: the legend keeps its 30 columns
// (its border line included) and the list gets up to 70 of the rest.
constexpr int kListColumns = 70;
constexpr int kLegendColumns = 30;
// Title, underline, blank line, prompt line, folder line and footer.
constexpr int kRowsAroundList = 6;

std::string Legend() {
  std::string text;
  for (const char* line : kLegendLines) {
    if (!text.empty()) text += "\n ";
    text += line;
  }
  return style::Style()
      .SetBorder(style::NormalBorder(), false, false, false, true)
      .Width(kLegendColumns - 1)
      .AlignHorizontal(style::Align::Right)
      .Render(text);
}

}  // namespace

std::string FolderLine(const std::string& folder, int width) {
  std::string line = kFolderLead + folder;
  if (style::Width(line) <= width) return line;
  // The end of a long path tells more than its start: the start goes.
  std::string tail = folder;
  const int room = width - style::Width(kFolderLead) - 1;
  while (!tail.empty() && style::Width(tail) > room) {
    // One whole character at a time (UTF-8 continuation bytes go with it).
    std::size_t cut = 1;
    while (cut < tail.size() && (static_cast<unsigned char>(tail[cut]) & 0xC0) == 0x80) ++cut;
    tail.erase(0, cut);
  }
  return std::string(kFolderLead) + "…" + tail;
}

int PickerRows(int limit, int terminalRows) {
  return std::max(1, std::min(limit, terminalRows - kRowsAroundList));
}

std::string KeyFileStem(const std::string& keyPath) {
  std::string name = std::filesystem::path(keyPath).filename().string();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

Model::Model(const std::string& mode, const std::string& home)
    : sshKeyPicker(filepicker::New()), path(mode), headerPath(toggleControls::HeaderWord(mode)) {
  sshKeyPicker.CurrentDirectory = home;
  sshKeyPicker.ShowHidden = true;  // keys live in ~/.ssh
  sshKeyPicker.KeyMap.Select = tui::widgets::NewBinding({"enter"}, "enter", "select");
  sshKeyPicker.AllowedTypes.clear();
  sshKeyPicker.AutoHeight = false;
  sshKeyPicker.Height = kOpeningRows;
  sshKeyPicker.Styles.EmptyDirectory =
      style::Style().Foreground("240").PaddingLeft(2).SetString(kEmptyDirectory);
}

Model NewModel(const std::string& mode, const std::string& home) { return Model(mode, home); }

Model NewModel(const std::string& mode) {
  std::string home = platform::HomeDirectory();
  return Model(mode, home.empty() ? std::string(".") : home);
}

tui::Cmd Model::Init() {
  return GetDataCmd(
      {kToggledControlsKey, kCurrentPathKey, kKeyPathKey, "totalSteps", "currentStep"});
}

// The rows change through a window-size message to the picker, which keeps
// its cursor inside the new window.
void Model::setRows(int rows) {
  sshKeyPicker.Height = rows;
  sshKeyPicker = sshKeyPicker.Update(tui::WindowSizeMsg{GetTerminalWidth(), rows}).first;
}

// The stored answers decide where the listing starts, so the directory is
// read only once they are known.
tui::Cmd Model::receive(const DataStore& values) {
  if (const auto* directory = DataAs<std::string>(values, kCurrentPathKey)) {
    if (!directory->empty()) sshKeyPicker.CurrentDirectory = *directory;
  }
  if (auto step = DataInt(values, "currentStep")) StepNumber = *step;
  if (auto total = DataInt(values, "totalSteps")) TotalSteps = *total;
  if (const auto* keyPath = DataAs<std::string>(values, kKeyPathKey)) {
    sshKeyPicker.FileSelected = KeyFileStem(*keyPath);
  }
  setRows(PickerRows(kOpeningRows, GetTerminalHeight()));
  return sshKeyPicker.Init();
}

tui::Cmd Model::back() const {
  DataStore values = {{kCurrentPathKey, sshKeyPicker.CurrentDirectory}};
  if (!selectedSSHKeyPath.empty()) {
    values[kKeyPathKey] = selectedSSHKeyPath;
    values[kCredTypeKey] = std::string(kBrowseRow);
  }
  return tui::Sequence({SaveDataCmd(std::move(values)), PrevScreenCmd()});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    return {next, next.receive(received->Values)};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.setRows(PickerRows(kResizedRows, size->height));
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key != nullptr && key->key == "ctrl+b") return {next, next.back()};
  // Once a file is picked the screen is on its way out.
  if (!next.selectedSSHKeyPath.empty()) return {next, {}};

  if (key != nullptr) next.keyProblem.clear();
  auto [picker, cmd] = next.sshKeyPicker.Update(msg);
  next.sshKeyPicker = std::move(picker);
  auto [picked, file] = next.sshKeyPicker.DidSelectFile(msg);
  if (!picked) return {next, cmd};
  // SSH would refuse it, and the run fail: said here, in the check's words.
  next.keyProblem = preflight::KeyFileError(file);
  if (!next.keyProblem.empty()) return {next, cmd};
  next.selectedSSHKeyPath = file;
  DataStore values = {{kKeyPathKey, file},
                      {kCurrentPathKey, next.sshKeyPicker.CurrentDirectory},
                      {kCredTypeKey, std::string(kBrowseRow)}};
  tui::Cmd move = tui::Sequence({SaveDataCmd(std::move(values)), NextScreenCmd()});
  return {next, cmd ? tui::Batch({std::move(cmd), std::move(move)}) : move};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  int listColumns = std::max(1, std::min(kListColumns, size.width - kLegendColumns));
  std::string problem;
  filepicker::Model shown = sshKeyPicker;
  if (!keyProblem.empty()) {
    problem = ErrorStyle(style::Wrap("- " + keyProblem, size.width)) + "\n";
    // The list gives up the rows the error takes.
    const int problemRows = static_cast<int>(std::count(problem.begin(), problem.end(), '\n'));
    shown.Height = std::max(1, shown.Height - problemRows);
    shown = shown.Update(tui::WindowSizeMsg{size.width, shown.Height}).first;
  }
  // The picker ends its rows with a line break; left in, the blank line
  // after it would carry the footer past the right edge when the list fills
  // the screen.
  std::string rows = shown.View();
  if (!rows.empty() && rows.back() == '\n') rows.pop_back();
  std::string list = style::Style().Width(listColumns).Render(style::Truncate(rows, listColumns));
  std::string body = kPrompt + FolderLine(sshKeyPicker.CurrentDirectory, size.width) + "\n" +
                     problem + style::JoinHorizontal(style::Position::Top, {list, Legend()});
  return PrintWithLayout(GetTitle(headerPath + kTitle, StepNumber, TotalSteps, size.width), body,
                         kFooter, size);
}

}  // namespace ondra::wizard::screens::sshKeyFilePicker
