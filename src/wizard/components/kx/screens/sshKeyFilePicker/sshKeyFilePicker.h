#pragma once

// The SSH key file, picked by browsing directories: opens in the user's home
// directory the first time and where it was left on later visits, with the
// cursor on the file picked before when it is there. Picking a file saves it
// as "sshKeyPath" and moves on, unless "ondra check" would call the file an
// error (then the screen says so and stays); "ctrl+b" goes back to the
// credentials screen.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/filepicker/filepicker.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::sshKeyFilePicker {

// The picker's rows: 23 when the screen opens and 25 after a resize, fewer
// when the terminal is too short to show that many under the title.
inline constexpr int kOpeningRows = 23;
inline constexpr int kResizedRows = 25;

// PickerRows is the list's height for a terminal of that many rows: at most
// limit, and at least one row.
int PickerRows(int limit, int terminalRows);

// FolderLine names the folder being listed within width columns; a path too
// long loses its start.
std::string FolderLine(const std::string& folder, int width);

// KeyFileStem is the name the cursor looks for: the last path element
// without its extension (from its last "." on), so id_ed25519 is found
// again and server.pem is not.
std::string KeyFileStem(const std::string& keyPath);

class Model {
 public:
  // mode is the workflow path; home is the directory of the first visit.
  Model(const std::string& mode, const std::string& home);

  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  filepicker::Model sshKeyPicker;
  std::string selectedSSHKeyPath;  // the file picked on this visit, or empty
  // What the pre-flight check said of the file last picked, which it counts
  // as an error (open to others, no private key, …): the screen stays and
  // says so until the next key.
  std::string keyProblem;
  std::string path;        // the workflow path
  std::string headerPath;  // its header word, at the start of the title
  int StepNumber = 0;
  int TotalSteps = 0;

 private:
  tui::Cmd receive(const DataStore& values);
  tui::Cmd back() const;
  void setRows(int rows);
};

// NewModel opens in the current user's home directory (the working
// directory when it cannot be told); the second form in the one given.
Model NewModel(const std::string& mode);
Model NewModel(const std::string& mode, const std::string& home);

}  // namespace ondra::wizard::screens::sshKeyFilePicker
