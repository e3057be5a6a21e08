#include "wizard/components/kx/screens/sshCredentials/sshCredentials.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host_screen_checks.h"
#include "support/working_folder.h"
#include "wizard/components/kx/screens/sshCredentials/texts.h"

namespace ondra::wizard::screens::sshCredentials {
namespace {

using testing::Describe;
using testing::Outcome;
using testing::PlainView;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

using SshCredentialsFiles = ondra::testing::WorkingFolder;

constexpr const char* kSaveKeys = "save:sshCredType,sshKeyPath,sshPassword,toggled_controls_state";

// Keys typed one at a time; the commands of typing (cursor blinks) are not
// run.
Model Typed(Model model, const std::string& text) {
  for (char c : text) model = model.Update(ondra::testing::Key(std::string(1, c))).first;
  return model;
}

bool Shows(const Model& model, const std::string& text) {
  return PlainView(model).find(text) != std::string::npos;
}

TEST(SshCredentials, InitAsksForTheStoredAnswers) {
  Model model = NewModel("install");
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:sshUser,sshKeyPath,sshPassword,sshCredType,toggled_controls_state,"
                      "currentStep,totalSteps",
                      "blink"}));
}

TEST(SshCredentials, CursorWrapsAndTypingGoesToTheHighlightedRowsField) {
  struct Case {
    std::vector<std::string> keys;
    std::string row;
    std::string password;
    std::string keyPath;
  };
  const std::vector<Case> cases = {
      {{"a"}, kPasswordRow, "a", ""},
      {{"down", "a"}, kBrowseRow, "", ""},
      {{"up", "a"}, kEnterPathRow, "", "a"},
      {{"down", "down", "a", "down", "b"}, kPasswordRow, "b", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Model model = NewModel("install");
    Press(model, c.keys);
    EXPECT_EQ(model.cursor.Selected(), c.row);
    EXPECT_EQ(model.password.Value(), c.password);
    EXPECT_EQ(model.sshPathEnter.Value(), c.keyPath);
    EXPECT_EQ(model.password.Focused(), c.row == kPasswordRow);
    EXPECT_EQ(model.sshPathEnter.Focused(), c.row == kEnterPathRow);
  }
}

TEST(SshCredentials, EmptyPasswordIsRefusedUntilTyped) {
  Model model = NewModel("install");
  EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
  EXPECT_FALSE(model.validation.password);
  EXPECT_TRUE(Shows(model, "- No password entered"));
  // The message goes with the first character, before any "enter", and
  // comes back when the field is emptied again.
  model = Typed(model, "p");
  EXPECT_FALSE(Shows(model, "- No password entered"));
  Press(model, {"backspace"});
  EXPECT_TRUE(Shows(model, "- No password entered"));

  model = Typed(model, "pw");
  auto msgs = RunCmd(Press(model, {"enter"}));
  ASSERT_EQ(Describe(msgs), (Outcomes{kSaveKeys, "next"}));
  const DataStore& saved = testing::SavedValues(msgs);
  EXPECT_EQ(*DataAs<std::string>(saved, "sshCredType"), kPasswordRow);
  EXPECT_EQ(*DataAs<std::string>(saved, "sshPassword"), "pw");
  EXPECT_EQ(*DataAs<std::string>(saved, "sshKeyPath"), "");
  EXPECT_TRUE(model.validation.password);
}

// A typed path must name a key file the pre-flight check passes.
TEST_F(SshCredentialsFiles, TypedKeyPathMustNameAFile) {
  namespace fs = std::filesystem;
  const char* key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n";
  Write("keys/id_ed25519", key);
  fs::permissions("keys/id_ed25519", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  Write("keys/shared", key);
  fs::permissions("keys/shared",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
                  fs::perm_options::replace);
  Write("keys/notes.txt", "not a key");
  fs::permissions("keys/notes.txt", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  fs::create_directories("keys/folder");
  fs::create_symlink("id_ed25519", "keys/link");
  fs::create_symlink("missing", "keys/broken");
  struct Case {
    const char* name;
    std::string path;
    bool accepted;
    // The error line: the screen's own for a path that names nothing,
    // else what "ondra check" says of the file.
    std::string says = "- Invalid file path entered.";
  };
  const Case cases[] = {
      {"existing file", "keys/id_ed25519", true},
      {"absolute path", (folder_ / "keys/id_ed25519").string(), true},
      {"link to a file", "keys/link", true},
      {"missing", "keys/id_rsa", false},
      {"directory", "keys/folder", false, "- SSH key file keys/folder: not a regular file"},
      {"open to others", "keys/shared", false,
       "- SSH key file keys/shared: open to others (mode 0604)"},
      {"no private key", "keys/notes.txt", false,
       "- SSH key file keys/notes.txt: does not look like a private key"},
      {"broken link", "keys/broken", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = NewModel("install");
    Press(model, {"up"});
    if (!c.path.empty()) model = model.Update(ondra::testing::Paste(c.path)).first;
    auto msgs = RunCmd(Press(model, {"enter"}));
    EXPECT_EQ(model.validation.sshKey, c.accepted);
    EXPECT_EQ(Shows(model, c.says), !c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(msgs.empty());
      continue;
    }
    ASSERT_EQ(Describe(msgs), (Outcomes{kSaveKeys, "next"}));
    EXPECT_EQ(*DataAs<std::string>(testing::SavedValues(msgs), "sshKeyPath"), c.path);
  }
}

TEST(SshCredentials, BrowseRowMovesOnAndClearsTheKeyError) {
  Model model = NewModel("install");
  Press(model, {"up", "enter"});
  EXPECT_FALSE(model.validation.sshKey);
  auto msgs = RunCmd(Press(model, {"up", "enter"}));
  ASSERT_EQ(Describe(msgs), (Outcomes{kSaveKeys, "next"}));
  EXPECT_EQ(*DataAs<std::string>(testing::SavedValues(msgs), "sshCredType"), kBrowseRow);
  EXPECT_TRUE(model.validation.sshKey);
}

// Only the highlighted kind of credential is saved; the other is emptied.
TEST(SshCredentials, SwitchingRowsEmptiesTheOtherCredential) {
  struct Case {
    std::vector<std::string> keys;
    std::string move;
    std::string password;
    std::string keyPath;
  };
  const Case cases[] = {
      {{"ctrl+b"}, "prev", "pw", ""},
      {{"down", "ctrl+b"}, "prev", "", "/keys/id"},
      {{"up", "ctrl+e"}, "warning", "", "/keys/id"},
      {{"down", "enter"}, "next", "", "/keys/id"},
      {{"down", "up", "enter"}, "next", "pw", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Model model = NewModel("install");
    model = model
                .Update(ReceiveDataMsg{
                    {{"sshPassword", std::string("pw")}, {"sshKeyPath", std::string("/keys/id")}}})
                .first;
    auto msgs = RunCmd(Press(model, c.keys));
    ASSERT_EQ(Describe(msgs), (Outcomes{kSaveKeys, c.move}));
    const DataStore& saved = testing::SavedValues(msgs);
    EXPECT_EQ(*DataAs<std::string>(saved, "sshPassword"), c.password);
    EXPECT_EQ(*DataAs<std::string>(saved, "sshKeyPath"), c.keyPath);
  }
}

TEST(SshCredentials, ReturningAfterAPickShowsTheBrowseRowAndThePath) {
  Model model = NewModel("install");
  model = model
              .Update(ReceiveDataMsg{{{"sshUser", std::string("deploy")},
                                      {"sshCredType", std::string(kBrowseRow)},
                                      {"sshKeyPath", std::string("/home/u/.ssh/id_ed25519")},
                                      {"sshPassword", std::string()}}})
              .first;
  EXPECT_EQ(model.cursor.Selected(), kBrowseRow);
  EXPECT_FALSE(model.password.Focused());
  EXPECT_TRUE(Shows(model, "SSH username: deploy\n\nFor authentication"));
  EXPECT_FALSE(Shows(model, "id_ed25519"));
  Press(model, {"down"});
  EXPECT_TRUE(Shows(model, "[*] Enter the SSH key file path.\n> /home/u/.ssh/id_ed25519"));

  // A label that matches no row leaves the password row highlighted.
  Model other =
      NewModel("install").Update(ReceiveDataMsg{{{"sshCredType", std::string("Use a key")}}}).first;
  EXPECT_EQ(other.cursor.Selected(), kPasswordRow);
  EXPECT_FALSE(Shows(other, "SSH username:"));
}

TEST(SshCredentials, PasswordNeverShows) {
  const std::string secret = "S3cret-pass";
  for (const char* mode : {"install", "upgrade"}) {
    Model model = Typed(NewModel(mode), secret);
    // Each row in turn, with the key error showing on the path row, and the
    // help page.
    std::vector<std::string> views;
    for (int row = 0; row < 3; ++row) {
      views.push_back(model.View({100, 30}));
      views.push_back(model.View({80, 24}));
      Press(model, {"enter"});  // fails on the path row; nothing runs
      views.push_back(model.View({100, 30}));
      Press(model, {"down"});
    }
    EXPECT_EQ(model.cursor.Selected(), kPasswordRow);
    Press(model, {"ctrl+h"});
    views.push_back(model.View());
    for (const std::string& view : views) {
      EXPECT_EQ(view.find(secret), std::string::npos) << view;
      EXPECT_EQ(tui::style::StripAnsi(view).find(secret), std::string::npos);
    }
    Press(model, {"x"});
    EXPECT_TRUE(Shows(model, "[*] Use an SSH password. > " + std::string(secret.size(), '*')));
    EXPECT_EQ(model.password.Value(), secret);
  }
}

TEST(SshCredentials, TitleHelpPageAndSizes) {
  struct Case {
    std::string mode;
    std::string title;
    std::string helpText;
  };
  const Case cases[] = {
      {"install", "Install - SSH credentials", "exist on all hosts"},
      {"upgrade", "Upgrade - SSH credentials", "To upgrade, the wizard connects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Model model = NewModel(c.mode);
    model = model.Update(ReceiveDataMsg{{{"currentStep", 3}, {"totalSteps", 18}}}).first;
    std::string narrow = PlainView(model, {30, 30});
    EXPECT_EQ(narrow.rfind(c.title + " Progress: 17%\n", 0), 0u) << narrow;
    EXPECT_TRUE(Shows(model, "CTRL+H"));
    Press(model, {"up", "enter"});
    for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
      testing::ExpectFillsTerminal(model.View(size), size);
    }
    Press(model, {"ctrl+h"});
    std::string help = PlainView(model);
    EXPECT_EQ(help.rfind(c.title + " - Help", 0), 0u) << help;
    EXPECT_NE(help.find(c.helpText), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::sshCredentials
