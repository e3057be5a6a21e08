/*
 * Drives the picker the way a program would, but with no UI loop: a test builds a real temporary
 * folder, sends key messages to Update and runs the returned command at once, so that the listing
 * comes back as a message. Update returns a new model and leaves the old one as it was, which lets
 * a test branch from one state or hold a command back to see what happens in between. Settings go
 * on the model before the first listing is loaded. Expected indexes follow from the sorted
 * listing, directories first, and expected row counts from the fixed height.
 */
#include "wizard/components/kx/filepicker/filepicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace ondra::wizard::filepicker {
namespace {

namespace fs = std::filesystem;
using tui::KeyMsg;
using tui::Msg;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempTree {
 public:
  TempTree() {
    // The random suffix keeps trees that exist at the same time apart, whether within one test or
    // in test processes running in parallel.
    std::random_device random;
    root_ = fs::temp_directory_path() / ("ondra-picker-" + std::to_string(random()));
    fs::create_directories(root_);
  }
  // A copy would own the same folder, and whichever was destroyed first would delete it under the
  // other.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() {
    // The overload with an error code reports a failed removal instead of throwing; an exception
    // leaving a destructor would end the whole test run.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string path(const std::string& relative = "") const {
    // Appending an empty path would add a trailing slash, and the result would no longer equal the
    // picker's CurrentDirectory. The generic form uses '/' on every platform.
    return relative.empty() ? root_.generic_string() : (root_ / relative).generic_string();
  }
  void file(const std::string& relative, std::size_t size = 0) const {
    // Makes "z/inner.txt" work whether or not "z" exists yet.
    fs::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, so it is closed by the end of this statement and the full size is
    // on disk before a picker reads it.
    std::ofstream(root_ / relative) << std::string(size, 'x');
  }
  void dir(const std::string& relative) const { fs::create_directories(root_ / relative); }

 private:
  fs::path root_;
};

KeyMsg keyPress(const std::string& name) {
  KeyMsg key;
  key.key = name;
  return key;
}

// Runs a command at once, the way the program would off the UI loop.
Model deliver(Model model, const tui::Cmd& cmd) {
  if (!cmd) return model;
  // Delivers one message only: a further command returned by this Update is dropped.
  return model.Update(cmd()).first;
}

// The first listing is read and taken in here, so options that shape it, such as ShowHidden or
// FileSelected, must be set before the call.
Model load(Model model) { return deliver(model, model.Init()); }

// A key press, with the listing it asks for delivered.
Model press(const Model& model, const std::string& key) {
  auto [next, cmd] = model.Update(keyPress(key));
  return deliver(next, cmd);
}

std::vector<std::string> names(const Model& model) {
  std::vector<std::string> out;
  for (const auto& entry : model.Entries()) out.push_back(entry.name);
  return out;
}

// With AutoHeight off the given height stays fixed. Ten rows are more than the small listings
// need, so only the paging tests, which pass their own height, have to scroll.
Model pickerAt(const std::string& directory, int height = 10) {
  Model model = New();
  model.CurrentDirectory = directory;
  model.AutoHeight = false;
  model.Height = height;
  return model;
}

// Views compared as plain text; restores the colour profile afterwards.
class PlainText {
 public:
  // The colour profile is shared by the whole process. The old one is saved in the initializer,
  // before the body replaces it, so that later tests find it unchanged.
  explicit PlainText(tui::style::Profile profile = tui::style::Profile::Ascii)
      : saved_(tui::style::ColorProfile()) {
    tui::style::SetColorProfile(profile);
  }
  PlainText(const PlainText&) = delete;
  PlainText& operator=(const PlainText&) = delete;
  ~PlainText() { tui::style::SetColorProfile(saved_); }

 private:
  tui::style::Profile saved_;
};

// Counts the empty piece after a final newline as a row. A view of five rows that each end in a
// newline gives 6, which is why listings are expected at height plus one.
int rowCount(const std::string& view) {
  return static_cast<int>(std::count(view.begin(), view.end(), '\n')) + 1;
}

class FilePickerTest : public ::testing::Test {
 protected:
  // Without hidden entries the listing is B, z, A, a.pem, b.txt at indexes 0 to 4; the cursor
  // positions in the tests below rely on this. Another entry here would shift them.
  void SetUp() override {
    for (const auto* name : {"b.txt", "A", "a.pem"}) tree_.file(name);
    for (const auto* name : {"z", "B"}) tree_.dir(name);
    tree_.file("z/inner.txt");
    tree_.file(".hidden");
    tree_.dir(".ssh");
  }
  TempTree tree_;
};

// Byte order puts capitals before small letters, so "A" comes before "a.pem". Grouping comes
// first, though: "z" is ahead of "A" because it is a directory.
TEST_F(FilePickerTest, ListsDirectoriesFirstThenByteOrderWithoutHiddenEntries) {
  const Model model = load(pickerAt(tree_.path()));
  EXPECT_EQ(names(model), (std::vector<std::string>{"B", "z", "A", "a.pem", "b.txt"}));
}

// Hidden entries get no group of their own: '.' sorts before letters, so ".ssh" leads the
// directories and ".hidden" leads the files.
TEST_F(FilePickerTest, ShowsHiddenEntriesWhenAsked) {
  Model model = pickerAt(tree_.path());
  model.ShowHidden = true;
  EXPECT_EQ(names(load(model)),
            (std::vector<std::string>{".ssh", "B", "z", ".hidden", "A", "a.pem", "b.txt"}));
}

// Each of the four keys gets a freshly loaded picker, so one round cannot affect the next. Index 1
// after going back shows that the cursor was remembered, as a new listing would start at 0.
TEST_F(FilePickerTest, BackReturnsToTheParentWithTheCursorOnTheOpenedDirectory) {
  for (const std::string back : {"esc", "h", "backspace", "left"}) {
    SCOPED_TRACE(back);
    Model model = press(load(pickerAt(tree_.path())), "down");
    ASSERT_EQ(model.SelectedIndex(), 1);  // on "z"

    model = press(model, "l");
    EXPECT_EQ(model.CurrentDirectory, tree_.path("z"));
    EXPECT_EQ(names(model), std::vector<std::string>{"inner.txt"});
    EXPECT_EQ(model.SelectedIndex(), 0);

    model = press(model, back);
    EXPECT_EQ(model.CurrentDirectory, tree_.path());
    EXPECT_EQ(model.SelectedIndex(), 1);
    EXPECT_EQ(model.Entries().size(), 5u);
  }
}

TEST_F(FilePickerTest, KeysBeforeTheListingArrivesStayInsideTheShownOne) {
  const Model inZ = press(press(load(pickerAt(tree_.path())), "down"), "l");
  // The parent's listing is held back here. The model already names the parent as its folder and
  // has its cursor back at 1, but still shows the single entry of "z".
  auto [leaving, listParent] = inZ.Update(keyPress("h"));
  ASSERT_EQ(leaving.SelectedIndex(), 1);  // restored, but "z" lists one entry
  ASSERT_EQ(leaving.Entries().size(), 1u);

  // Index 1 lies outside a one-entry listing, so opening must do nothing: no command and no change
  // of folder. Reading the entry under the cursor without a range check would go past the end.
  auto [early, nothing] = leaving.Update(keyPress("l"));
  EXPECT_FALSE(nothing);
  EXPECT_EQ(early.CurrentDirectory, tree_.path());
  // The late listing still belongs to the current folder, so it is accepted and all five entries
  // return.
  EXPECT_EQ(names(deliver(early, listParent)).size(), 5u);
}

TEST_F(FilePickerTest, EnterOpensADirectoryWithoutSelectingIt) {
  const Model loaded = load(pickerAt(tree_.path()));
  const KeyMsg enter = keyPress("enter");
  // The cursor starts on "B". The selection questions are put to the model returned by Update,
  // with the same key message, because they depend on both.
  auto [opened, cmd] = loaded.Update(enter);
  EXPECT_TRUE(opened.Path.empty());
  EXPECT_FALSE(opened.DidSelectFile(enter).first);
  EXPECT_FALSE(opened.DidSelectDisabledFile(enter).first);
  EXPECT_EQ(deliver(opened, cmd).CurrentDirectory, tree_.path("B"));
}

TEST_F(FilePickerTest, AllowedTypesDecideBetweenSelectionAndDisabledSelection) {
  Model model = pickerAt(tree_.path());
  model.AllowedTypes = {".pem"};
  // Three steps from index 0 pass "z" and "A" and stop at index 3. One more, used below, reaches
  // "b.txt" at index 4, whose ending is not allowed.
  model = press(press(press(load(model), "down"), "down"), "down");  // on "a.pem"
  const KeyMsg enter = keyPress("enter");

  auto [onPem, ignored] = model.Update(enter);
  EXPECT_EQ(onPem.DidSelectFile(enter), std::make_pair(true, tree_.path("a.pem")));
  EXPECT_FALSE(onPem.DidSelectDisabledFile(enter).first);

  auto [onText, ignoredToo] = press(model, "down").Update(enter);
  EXPECT_EQ(onText.DidSelectDisabledFile(enter), std::make_pair(true, tree_.path("b.txt")));
  EXPECT_FALSE(onText.DidSelectFile(enter).first);
  // "l" opens but never selects.
  const KeyMsg open = keyPress("l");
  EXPECT_FALSE(press(model, "down").Update(open).first.DidSelectDisabledFile(open).first);
}

TEST_F(FilePickerTest, DisabledFilesAreDrawnInTheirOwnStyle) {
  // Needs a profile with colours: in plain text a disabled name would look the same as an allowed
  // one, and the search for "a.pem" in the disabled style would find it.
  const PlainText colours(tui::style::Profile::Ansi256);
  Model model = pickerAt(tree_.path());
  model.AllowedTypes = {".pem"};
  const std::string view = load(model).View();
  EXPECT_NE(view.find(model.Styles.DisabledFile.Render("b.txt")), std::string::npos) << view;
  EXPECT_EQ(view.find(model.Styles.DisabledFile.Render("a.pem")), std::string::npos) << view;
  EXPECT_NE(view.find(model.Styles.Directory.Render("z")), std::string::npos) << view;
}

TEST_F(FilePickerTest, FilesCannotBeSelectedWhenOnlyDirectoriesAre) {
  Model model = pickerAt(tree_.path());
  model.FileAllowed = false;
  model.DirAllowed = true;
  const KeyMsg enter = keyPress("enter");
  // With DirAllowed set, enter on "B" selects the directory itself, unlike in the test above where
  // it is only opened.
  auto [onDir, cmd] = load(model).Update(enter);
  EXPECT_EQ(onDir.DidSelectFile(enter), std::make_pair(true, tree_.path("B")));
  // "G" goes to index 4 and two "k" presses lead back to index 2, the file "A".
  auto [onFile, ignored] = press(press(press(load(model), "G"), "k"), "k").Update(enter);
  EXPECT_FALSE(onFile.DidSelectFile(enter).first);
  EXPECT_TRUE(onFile.Path.empty());
}

TEST_F(FilePickerTest, CursorStartsOnTheRememberedFile) {
  TempTree ssh;
  for (const auto* name : {"config", "id_rsa", "id_rsa.pub", "known_hosts"}) ssh.file(name);
  Model model = pickerAt(ssh.path());
  // The name is matched when the listing arrives: "id_rsa" is at index 1, after "config". A match
  // clears the field; without one, as with "id_ed25519" below, the cursor stays at 0 and the name
  // is kept.
  model.FileSelected = "id_rsa";
  model = load(model);
  EXPECT_EQ(model.SelectedIndex(), 1);
  EXPECT_TRUE(model.FileSelected.empty());

  Model missing = pickerAt(ssh.path());
  missing.FileSelected = "id_ed25519";
  missing = load(missing);
  EXPECT_EQ(missing.SelectedIndex(), 0);
  EXPECT_EQ(missing.FileSelected, "id_ed25519");
}

// Twelve entries in a window of five. A page key moves cursor and window by five and then clips
// both to the listing: the second "J" takes the cursor from 5 to 10, while the window 5 to 9 would
// become 10 to 14 and is pulled back to 7 to 11. "pgdown" then aims at 15 and stops at 11.
TEST(FilePickerPagingTest, PagesKeepTheWindowHeightRowsTall) {
  TempTree tree;
  // Two digits keep byte order equal to number order; otherwise "f10" would come before "f2".
  for (int i = 0; i < 12; ++i) tree.file(fmt::format("f{:02}", i));
  Model model = load(pickerAt(tree.path(), 5));
  // The state expected after the key; min and max are both inclusive. Each step continues from the
  // one before, so the order of the table matters.
  struct Step {
    std::string key;
    int selected, min, max;
  };
  const std::vector<Step> steps = {
      {"J", 5, 5, 9},    {"J", 10, 7, 11}, {"pgdown", 11, 7, 11}, {"K", 6, 2, 6},
      {"pgup", 1, 0, 4}, {"G", 11, 7, 11}, {"g", 0, 0, 4},        {"up", 0, 0, 4},
  };
  for (const auto& step : steps) {
    model = press(model, step.key);
    SCOPED_TRACE(step.key);
    EXPECT_EQ(model.SelectedIndex(), step.selected);
    EXPECT_EQ(model.Window(), std::make_pair(step.min, step.max));
    const std::string view = model.View();
    EXPECT_EQ(rowCount(view), 6) << view;
    EXPECT_NE(view.find(fmt::format("f{:02}", step.selected)), std::string::npos);
  }
}

// The window starts at 0 to 1. The first step stays inside it, and the second reaches index 2 and
// moves it to 1 to 2. Of the three further presses only the first has an effect, since index 3 is
// the last entry.
TEST(FilePickerPagingTest, DownScrollsTheWindowByOneRow) {
  TempTree tree;
  for (int i = 0; i < 4; ++i) tree.file(fmt::format("f{}", i));
  Model model = load(pickerAt(tree.path(), 2));
  model = press(press(model, "j"), "ctrl+n");
  EXPECT_EQ(model.SelectedIndex(), 2);
  EXPECT_EQ(model.Window(), std::make_pair(1, 2));
  model = press(press(press(model, "down"), "down"), "down");
  EXPECT_EQ(model.SelectedIndex(), 3);
  EXPECT_EQ(model.Window(), std::make_pair(2, 3));
}

TEST(FilePickerPagingTest, LastOfAShortListingShowsEveryRow) {
  TempTree tree;
  for (const auto* name : {"a", "b", "c"}) tree.file(name);
  const Model model = press(load(pickerAt(tree.path(), 10)), "G");
  // The window is counted back from the last entry, 2 - 10 + 1 = -7, and is not clipped at 0. The
  // view has to cope with a negative start and still draw all three rows, padded to the usual
  // height.
  EXPECT_EQ(model.Window(), std::make_pair(-7, 2));
  const std::string view = model.View();
  for (const auto* name : {" a", " b", " c"}) EXPECT_NE(view.find(name), std::string::npos);
  EXPECT_EQ(rowCount(view), 11);
}

TEST(FilePickerViewTest, EmptyDirectoryShowsItsTextPaddedToTheHeight) {
  const PlainText plain;
  TempTree tree;
  Model model = pickerAt(tree.path(), 4);
  model.Styles.EmptyDirectory.SetString("Nothing here");
  const std::string view = load(model).View();
  // The text for an empty folder is padded without a final newline, so the count equals the height
  // here instead of being one more.
  EXPECT_EQ(rowCount(view), 4);
  EXPECT_NE(view.find("Nothing here"), std::string::npos) << view;
}

TEST(FilePickerViewTest, RowsShowModeSizeAndName) {
  const PlainText plain;
  TempTree tree;
  tree.file("key.pem", 1500);
  tree.file("notes", 9);
  // The modes are set explicitly because those of a new file depend on the umask of whoever runs
  // the tests.
  fs::permissions(tree.path("key.pem"), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(tree.path("notes"), fs::perms::owner_all | fs::perms::group_read);
  Model model = load(pickerAt(tree.path()));
  const std::string view = model.View();
  // Sizes are aligned right in seven characters: two blanks before "1.5kB" here and five before
  // "9B" in the next row.
  EXPECT_NE(view.find("> -rw-------  1.5kB key.pem\n"), std::string::npos) << view;
  EXPECT_NE(view.find("  -rwxr-----     9B notes\n"), std::string::npos) << view;

  // These switches act when the view is drawn, so no new listing is needed. Ten characters are
  // just the cursor mark, the name and its newline.
  model.ShowPermissions = false;
  model.ShowSize = false;
  EXPECT_EQ(model.View().substr(0, 10), "> key.pem\n");
}

TEST(FilePickerViewTest, LinksShowTheirTargetAndOpenWhenTheyLeadToADirectory) {
  const PlainText plain;
  TempTree tree;
  tree.dir("real");
  tree.file("real/inside");
  fs::create_directory_symlink(tree.path("real"), tree.path("link"));
  // The target is never created, so this link cannot be resolved and is listed among the files.
  fs::create_symlink(tree.path("missing"), tree.path("broken"));
  Model model = load(pickerAt(tree.path()));
  // A link to a directory is listed with the directories.
  ASSERT_EQ(names(model), (std::vector<std::string>{"link", "real", "broken"}));
  // The temporary folder may itself be reached through a link, as on macOS, while the view shows
  // the fully resolved target.
  const std::string target = fs::canonical(tree.path("real")).string();
  EXPECT_NE(model.View().find("link → " + target), std::string::npos) << model.View();

  // Two steps lead to "broken" at index 2. Opening it asks for no listing and leaves the folder as
  // it is.
  const Model onBroken = press(press(model, "down"), "down");
  auto [stayed, cmd] = onBroken.Update(keyPress("l"));
  EXPECT_FALSE(cmd);
  EXPECT_EQ(stayed.CurrentDirectory, tree.path());

  const Model inLink = press(model, "l");
  // The path keeps the link's own name instead of switching to the target's.
  EXPECT_EQ(inLink.CurrentDirectory, tree.path("link"));
  EXPECT_EQ(names(inLink), std::vector<std::string>{"inside"});
}

// Units are powers of 1000. Values below ten units get one decimal, larger ones are rounded to
// whole numbers, and plain bytes never have a decimal. The unit is chosen before rounding: 999999
// is 999.999 kB and so becomes "1000kB", not "1.0MB".
TEST(FilePickerTextTest, SizeTexts) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0B"},          {9, "9B"},          {10, "10B"},           {512, "512B"},
      {999, "999B"},      {1000, "1.0kB"},    {1500, "1.5kB"},       {12000, "12kB"},
      {999999, "1000kB"}, {1000000, "1.0MB"}, {2500000000, "2.5GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(FilePickerTextTest, ModeTexts) {
  using platform::EntryType;
  // Permissions are given in octal, and infoOk must be true for them to be shown.
  auto entry = [](EntryType type, unsigned permissions) {
    Entry e;
    e.type = type;
    e.infoOk = true;
    e.permissions = permissions;
    return e;
  };
  // Marks for special bits stand between the type and the permissions. A character device is "D"
  // plus "c" and the setuid "u" goes between them, so with 0620 the text grows to twelve
  // characters.
  Entry setuidDevice = entry(EntryType::CharDevice, 0620);
  setuidDevice.setUid = true;
  Entry stickyDir = entry(EntryType::Directory, 0777);
  stickyDir.sticky = true;
  Entry unreadable = entry(EntryType::Regular, 0644);
  // Without file information the permissions are not used: 0644 still gives ten dashes.
  unreadable.infoOk = false;
  const std::vector<std::pair<Entry, std::string>> cases = {
      {entry(EntryType::Regular, 0600), "-rw-------"},
      {entry(EntryType::Directory, 0755), "drwxr-xr-x"},
      {entry(EntryType::Symlink, 0777), "Lrwxrwxrwx"},
      {entry(EntryType::NamedPipe, 0644), "prw-r--r--"},
      {entry(EntryType::Socket, 0755), "Srwxr-xr-x"},
      {entry(EntryType::BlockDevice, 0660), "Drw-rw----"},
      {entry(EntryType::Unknown, 0), "?---------"},
      {setuidDevice, "Ducrw--w----"},
      {stickyDir, "dtrwxrwxrwx"},
      {unreadable, "----------"},
  };
  for (const auto& [e, text] : cases) EXPECT_EQ(ModeText(e), text);
}

// The sticky directory has a mode text of eleven characters, the file one of ten. The file's row
// gets one more blank after its mode, so six blanks stand before "9B" instead of five and the
// columns stay aligned.
TEST(FilePickerViewTest, ALongerModeTextWidensTheColumnForEveryRow) {
  const PlainText plain;
  TempTree tree;
  tree.dir("shared");
  tree.file("notes", 9);
  fs::permissions(tree.path("shared"), fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(tree.path("notes"), fs::perms::owner_read | fs::perms::owner_write);
  const std::string view = load(pickerAt(tree.path())).View();
  EXPECT_NE(view.find("> dtrwxrwxrwx"), std::string::npos) << view;
  EXPECT_NE(view.find("  -rw-------      9B notes\n"), std::string::npos) << view;
}

TEST(FilePickerFailureTest, UnreadableDirectoryKeepsThePickerWhereItWas) {
  const PlainText plain;
  TempTree tree;
  tree.dir("d1");
  tree.dir("gone");
  tree.file("a");
  const Model onGone = press(load(pickerAt(tree.path())), "down");
  ASSERT_EQ(onGone.SelectedIndex(), 1);

  // The folder changes as soon as the key is handled, before anything is read. Removing the
  // directory before the command runs therefore makes the read itself fail.
  auto [entering, cmd] = onGone.Update(keyPress("l"));
  EXPECT_EQ(entering.CurrentDirectory, tree.path("gone"));
  fs::remove(tree.path("gone"));
  const Msg failure = cmd();
  ASSERT_NE(tui::MsgAs<errorMsg>(failure), nullptr);
  Model model = entering.Update(failure).first;

  EXPECT_EQ(model.CurrentDirectory, tree.path());
  EXPECT_EQ(model.SelectedIndex(), 1);
  // The entries are the ones already held, not a new listing, so the removed "gone" still appears.
  EXPECT_EQ(names(model), (std::vector<std::string>{"d1", "gone", "a"}));
  EXPECT_NE(model.LastError().find(tree.path("gone")), std::string::npos);
  const std::string view = model.View();
  EXPECT_NE(view.find(model.LastError()), std::string::npos);
  // The error takes the place of a padding row, so the view keeps its height.
  EXPECT_EQ(rowCount(view), 11);

  // The stacks were restored too: opening and leaving a good directory
  // brings the cursor back, and a good listing clears the error.
  model = press(press(press(model, "up"), "l"), "h");
  EXPECT_EQ(model.CurrentDirectory, tree.path());
  EXPECT_EQ(model.SelectedIndex(), 0);
  EXPECT_TRUE(model.LastError().empty());
  EXPECT_EQ(model.View().find("gone:"), std::string::npos);
}

TEST(FilePickerFailureTest, UnreadableStartShowsTheError) {
  const PlainText plain;
  TempTree tree;
  tree.file("plain");
  // The start path is a file, so the first read fails and there is no earlier folder or listing to
  // fall back on.
  const Model model = load(pickerAt(tree.path("plain"), 3));
  EXPECT_TRUE(model.Entries().empty());
  EXPECT_FALSE(model.LastError().empty());
  EXPECT_NE(model.View().find(model.LastError()), std::string::npos);
  EXPECT_EQ(rowCount(model.View()), 3);
}

TEST(FilePickerMessageTest, ListingsForOtherPickersOrOtherFoldersAreIgnored) {
  TempTree tree;
  tree.file("mine");
  const Model model = load(pickerAt(tree.path()));
  Entry stranger;
  stranger.name = "stranger";
  // A message must match both the picker's id and its current folder. The first and last have the
  // right folder but another id, the second the right id but another folder.
  const std::vector<Msg> foreign = {
      readDirMsg{model.Id() + 1, tree.path(), {stranger}},
      readDirMsg{model.Id(), tree.path("elsewhere"), {stranger}},
      errorMsg{model.Id() + 1, tree.path(), Error("boom")},
  };
  for (const auto& msg : foreign) {
    const Model after = model.Update(msg).first;
    EXPECT_EQ(names(after), std::vector<std::string>{"mine"});
    EXPECT_TRUE(after.LastError().empty());
  }
}

TEST(FilePickerMessageTest, WindowSizeSetsTheHeightUnlessFixed) {
  TempTree tree;
  for (int i = 0; i < 30; ++i) tree.file(fmt::format("f{:02}", i));
  Model model = New();
  model.CurrentDirectory = tree.path();
  model = load(model).Update(tui::WindowSizeMsg{80, 20}).first;
  // Five of the terminal's 20 rows are left for the rest of the screen, which gives a height of 15
  // and a window of 0 to 14.
  EXPECT_EQ(model.Height, 15);
  EXPECT_EQ(model.Window(), std::make_pair(0, 14));
  EXPECT_EQ(rowCount(model.View()), 16);

  model.AutoHeight = false;
  model = model.Update(tui::WindowSizeMsg{80, 40}).first;
  // A terminal of 40 rows would give 35 if the height still followed it.
  EXPECT_EQ(model.Height, 15);
}

// Pickers tell their own messages from those of others by this id, so two of them must not share
// one.
TEST(FilePickerMessageTest, EveryPickerGetsItsOwnId) {
  const Model first = New();
  const Model second = New();
  EXPECT_GT(first.Id(), 0);
  EXPECT_GT(second.Id(), first.Id());
}

}  // namespace
}  // namespace ondra::wizard::filepicker
