#include "wizard/components/kx/screens/sshKeyFilePicker/sshKeyFilePicker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host_screen_checks.h"
#include "platform/user.h"
#include "support/working_folder.h"

namespace ondra::wizard::screens::sshKeyFilePicker {
namespace {

using testing::Describe;
using testing::Outcome;
using testing::PlainView;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

constexpr const char* kPrivateKey = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n";
constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// A temporary home: ~/.ssh with keys, and a folder of projects.
class SshKeyFilePicker : public ondra::testing::WorkingFolder {
 protected:
  void SetUp() override {
    WorkingFolder::SetUp();
    home_ = (folder_ / "home").generic_string();
    Write("home/.ssh/config", "Host *");
    Write("home/.ssh/id_ed25519", kPrivateKey);
    std::filesystem::permissions("home/.ssh/id_ed25519", kOwnerOnly,
                                 std::filesystem::perm_options::replace);
    Write("home/.ssh/id_ed25519.pub", "pub");
    Write("home/.ssh/server.pem", "pem");
    Write("home/projects/notes.txt", "x");
    std::filesystem::create_directories("home/empty");
  }

  std::string ssh() const { return home_ + "/.ssh"; }

  // The model after a key, with the listing it asks for delivered; the
  // command of the key (a save and move) is kept in last_.
  Model press(Model model, const std::string& key) {
    auto [next, cmd] = model.Update(ondra::testing::Key(key));
    last_ = cmd;
    return deliverListing(next, cmd);
  }

  // A visit: the stored values answer Init, and the listing arrives.
  Model visit(DataStore stored) {
    Model model = NewModel("install", home_);
    EXPECT_EQ(
        Outcome(model.Init()),
        (Outcomes{"get:toggled_controls_state,currentPath,sshKeyPath,totalSteps,currentStep"}));
    auto [next, read] = model.Update(ReceiveDataMsg{std::move(stored)});
    return deliverListing(next, read);
  }

  static Model deliverListing(Model model, const tui::Cmd& cmd) {
    if (!cmd) return model;
    tui::Msg msg = cmd();
    if (tui::MsgAs<filepicker::readDirMsg>(msg) || tui::MsgAs<filepicker::errorMsg>(msg)) {
      model = model.Update(msg).first;
    }
    return model;
  }

  static std::string underCursor(const Model& model) {
    const auto& entries = model.sshKeyPicker.Entries();
    size_t index = static_cast<size_t>(model.sshKeyPicker.SelectedIndex());
    return index < entries.size() ? entries[index].name : "(none)";
  }

  std::string home_;
  tui::Cmd last_;
};

TEST_F(SshKeyFilePicker, FirstVisitOpensTheHomeDirectoryWithHiddenEntries) {
  Model model = visit({});
  EXPECT_EQ(model.sshKeyPicker.CurrentDirectory, home_);
  ASSERT_FALSE(model.sshKeyPicker.Entries().empty());
  EXPECT_EQ(underCursor(model), ".ssh");
  EXPECT_EQ(model.sshKeyPicker.Height, 23);

  Result<platform::UserIdentity> user = platform::CurrentUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(NewModel("install").sshKeyPicker.CurrentDirectory, user->home);
}

TEST_F(SshKeyFilePicker, PickingAFileByBrowsingSavesItAndMovesOn) {
  Model model = visit({});
  model = press(model, "enter");  // opens .ssh
  ASSERT_EQ(model.sshKeyPicker.CurrentDirectory, ssh());
  EXPECT_EQ(model.selectedSSHKeyPath, "");  // a directory is opened, not picked
  model = press(model, "down");             // config, then id_ed25519
  ASSERT_EQ(underCursor(model), "id_ed25519");
  model = press(model, "enter");

  auto msgs = RunCmd(last_);
  ASSERT_EQ(Describe(msgs), (Outcomes{"save:currentPath,sshCredType,sshKeyPath", "next"}));
  const DataStore& saved = testing::SavedValues(msgs);
  EXPECT_EQ(*DataAs<std::string>(saved, "sshKeyPath"), ssh() + "/id_ed25519");
  EXPECT_EQ(*DataAs<std::string>(saved, "currentPath"), ssh());
  EXPECT_EQ(*DataAs<std::string>(saved, "sshCredType"), "Browse directories for the SSH key file.");
  EXPECT_EQ(model.selectedSSHKeyPath, ssh() + "/id_ed25519");

  // On its way out the screen ignores further keys, except the way back,
  // which now saves the picked file too.
  model = press(model, "up");
  EXPECT_EQ(underCursor(model), "id_ed25519");
  model = press(model, "ctrl+b");
  EXPECT_EQ(Outcome(last_), (Outcomes{"save:currentPath,sshCredType,sshKeyPath", "prev"}));
}

// A file "ondra check" would call an error is not taken: the screen says
// why in the check's words and stays, until the next key.
TEST_F(SshKeyFilePicker, AFileTheCheckRefusesIsNotTaken) {
  Write("home/.ssh/open_key", kPrivateKey);
  std::filesystem::permissions(
      "home/.ssh/open_key",
      kOwnerOnly | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
      std::filesystem::perm_options::replace);
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"open_key", ": open to others (mode 0644)"},
                        Case{"server.pem", ": does not look like a private key"}}) {
    SCOPED_TRACE(c.file);
    Model model = press(visit({}), "enter");  // .ssh
    while (underCursor(model) != c.file &&
           model.sshKeyPicker.SelectedIndex() + 1 <
               static_cast<int>(model.sshKeyPicker.Entries().size())) {
      model = press(model, "down");
    }
    ASSERT_EQ(underCursor(model), c.file);
    model = press(model, "enter");
    EXPECT_TRUE(RunCmd(last_).empty());
    EXPECT_EQ(model.selectedSSHKeyPath, "");
    for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
      model = model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
      std::string flat = PlainView(model, size);
      std::replace(flat.begin(), flat.end(), '\n', ' ');
      // The check's words (which shorten a long path).
      EXPECT_NE(flat.find("- SSH key file "), std::string::npos) << flat;
      EXPECT_NE(flat.find(c.says), std::string::npos) << flat;
      testing::ExpectFillsTerminal(model.View(size), size);
    }
    model = press(model, "up");
    EXPECT_EQ(PlainView(model).find(c.says), std::string::npos);
  }
}

TEST_F(SshKeyFilePicker, BackWithoutAPickSavesOnlyTheDirectory) {
  Model model = press(visit({}), "enter");
  model = press(model, "ctrl+b");
  auto msgs = RunCmd(last_);
  ASSERT_EQ(Describe(msgs), (Outcomes{"save:currentPath", "prev"}));
  EXPECT_EQ(*DataAs<std::string>(testing::SavedValues(msgs), "currentPath"), ssh());
}

TEST_F(SshKeyFilePicker, LaterVisitsReturnToTheLastDirectoryAndFile) {
  struct Case {
    const char* name;
    std::string keyPath;
    std::string underCursor;
  };
  const Case cases[] = {
      {"name without extension", "id_ed25519", "id_ed25519"},
      {"name with an extension is not found", "server.pem", "config"},
      {"other directory, same name", "/elsewhere/id_ed25519", "id_ed25519"},
      {"no stored file", "", "config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keyPath =
        c.keyPath.empty() || c.keyPath[0] == '/' ? c.keyPath : ssh() + "/" + c.keyPath;
    Model model = visit({{"currentPath", ssh()}, {"sshKeyPath", keyPath}});
    EXPECT_EQ(model.sshKeyPicker.CurrentDirectory, ssh());
    EXPECT_EQ(underCursor(model), c.underCursor);
  }
}

TEST(SshKeyFilePickerNames, KeyFileStem) {
  struct Case {
    std::string path;
    std::string stem;
  };
  const Case cases[] = {
      {"/home/u/.ssh/id_rsa", "id_rsa"},
      {"/home/u/.ssh/server.pem", "server"},
      {"/home/u/.ssh/key.tar.gz", "key.tar"},
      {"/home/u.d/id_rsa", "id_rsa"},
      {"id_rsa", "id_rsa"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFileStem(c.path), c.stem) << c.path;
}

TEST_F(SshKeyFilePicker, ListHeightFollowsTheWindowWithinItsLimit) {
  Model model = visit({});
  struct Case {
    int rows;
    int height;
  };
  const Case cases[] = {{30, 24}, {60, 25}, {24, 18}, {6, 1}, {3, 1}};
  for (const Case& c : cases) {
    model = model.Update(tui::WindowSizeMsg{100, c.rows}).first;
    EXPECT_EQ(model.sshKeyPicker.Height, c.height) << c.rows;
  }
}

TEST_F(SshKeyFilePicker, LooksAndFitsBothSizes) {
  Model model = visit({{"currentStep", 5}, {"totalSteps", 18}});
  std::string view = PlainView(model);
  EXPECT_EQ(view.rfind("Install - SSH credentials  ", 0), 0u) << view;
  std::string narrow = PlainView(model, {30, 30});
  EXPECT_EQ(narrow.rfind("Install - SSH credentials  Progress: 28%\n", 0), 0u) << narrow;
  EXPECT_NE(view.find("Select the SSH key file from the list.\nFolder: " + home_ + "\n"),
            std::string::npos)
      << view;
  // The legend, right-aligned beside its border line.
  for (const char* legend : {" ↑: go up list", " ↓: go down list", " ←: go back a directory level",
                             " →: go into directory", " ENTER: Select SSH key file"}) {
    size_t at = view.find(std::string(legend) + "\n");
    ASSERT_NE(at, std::string::npos) << legend;
    size_t lineStart = view.rfind('\n', at) + 1;
    EXPECT_NE(view.substr(lineStart, at - lineStart).find("│"), std::string::npos) << legend;
  }
  EXPECT_EQ(testing::LinesOf(view).back(), "CTRL+B: back");

  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    model = model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
    testing::ExpectFillsTerminal(model.View(size), size);
  }
}

// The folder line follows the picker into a folder, and keeps the end of a
// path too long for the terminal.
TEST_F(SshKeyFilePicker, NamesTheFolderItLists) {
  Model model = press(visit({}), "enter");  // .ssh
  EXPECT_NE(PlainView(model, {100, 30}).find("\nFolder: " + ssh() + "\n"), std::string::npos)
      << PlainView(model, {100, 30});
  const std::string deep = "/" + std::string(90, 'd') + "/keys";
  EXPECT_EQ(FolderLine(deep, 40), "Folder: …" + deep.substr(deep.size() - 31));
  EXPECT_EQ(tui::style::Width(FolderLine(deep, 40)), 40);
  EXPECT_EQ(FolderLine("/home/a", 40), "Folder: /home/a");
}

TEST_F(SshKeyFilePicker, EmptyDirectorySaysSo) {
  Model model = visit({{"currentPath", home_ + "/empty"}});
  EXPECT_NE(PlainView(model).find("  No files found in selected directory."), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard::screens::sshKeyFilePicker
