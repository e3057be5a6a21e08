#pragma once

// A directory-browsing widget: lists one directory at a time, moves a cursor
// through its entries, enters and leaves directories and picks a file (or,
// when allowed, a directory). It is not a screen: the owner passes it every
// message, draws its View inside its own layout, and after each Update asks
// DidSelectFile / DidSelectDisabledFile with the same message.
//
// A link to a directory is listed with the directories.
//
// Directory listings are read in commands, off the UI loop; they come back
// as readDirMsg (or errorMsg) tagged with the picker's id and the path. A
// listing of a directory the picker has since left is dropped. A directory
// that cannot be read puts the picker back where it stood (directory, cursor,
// saved views) and shows the error under the rows until a listing succeeds.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/directory.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/key.h"

namespace ondra::wizard::filepicker {

using Entry = platform::DirectoryEntry;

struct KeyMap {
  tui::widgets::Binding GoToTop;
  tui::widgets::Binding GoToLast;
  tui::widgets::Binding Down;
  tui::widgets::Binding Up;
  tui::widgets::Binding PageUp;
  tui::widgets::Binding PageDown;
  tui::widgets::Binding Back;
  tui::widgets::Binding Open;
  tui::widgets::Binding Select;
};
KeyMap DefaultKeyMap();

struct Styles {
  tui::style::Style DisabledCursor;
  tui::style::Style Cursor;
  tui::style::Style Symlink;
  tui::style::Style Directory;
  tui::style::Style File;
  tui::style::Style DisabledFile;
  tui::style::Style Permission;
  tui::style::Style Selected;
  tui::style::Style DisabledSelected;
  tui::style::Style FileSize;
  tui::style::Style EmptyDirectory;  // its string is the empty listing's text
  tui::style::Style Error;           // a directory that could not be read
};
Styles DefaultStyles();

// A finished listing of path for the picker with this id.
struct readDirMsg {
  int id = 0;
  std::string path;
  std::vector<Entry> entries;
};

// Reading path for the picker with this id failed.
struct errorMsg {
  int id = 0;
  std::string path;
  Error err;
};

// A last-in-first-out list of integers. Pop must only be called when
// Length is above 0.
class stack {
 public:
  void Push(int value) { items_.push_back(value); }
  int Pop();
  int Length() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<int> items_;
};

// nextID hands out picker ids, 1 first; safe from any thread.
int nextID();

// Make one with New (a default-made picker has no id of its own).
class Model {
 public:
  std::string Path;                       // last entry picked with the select key
  std::string CurrentDirectory = ".";     // directory being listed
  std::vector<std::string> AllowedTypes;  // selectable name suffixes; empty: any
  filepicker::KeyMap KeyMap = DefaultKeyMap();
  bool ShowPermissions = true;
  bool ShowSize = true;
  bool ShowHidden = false;
  bool DirAllowed = false;
  bool FileAllowed = true;
  std::string FileSelected;  // put the cursor on this name when the listing comes
  int Height = 0;            // rows the view shows
  bool AutoHeight = true;    // take the height from the window (height - 5)
  std::string Cursor = ">";
  filepicker::Styles Styles = DefaultStyles();

  tui::Cmd Init() const;
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;

  // (true, path) when msg is a select key press that picked an allowed entry
  // whose name ends with one of AllowedTypes (or AllowedTypes is empty).
  std::pair<bool, std::string> DidSelectFile(const tui::Msg& msg) const;
  // (true, path) when msg picked an allowed entry whose type is not allowed.
  std::pair<bool, std::string> DidSelectDisabledFile(const tui::Msg& msg) const;

  // Read-only views of the state, for owners and tests.
  int Id() const { return id_; }
  int SelectedIndex() const { return selected_; }
  std::pair<int, int> Window() const { return {min_, max_}; }
  const std::vector<Entry>& Entries() const { return files_; }
  // The text of the last listing that failed, until a listing succeeds.
  const std::string& LastError() const { return lastError_; }

 private:
  friend Model New();

  // Where the picker stood before a directory change whose listing has not
  // arrived yet; restored when that listing fails.
  struct Place {
    std::string directory;
    int selected = 0, min = 0, max = 0;
    stack selectedStack, minStack, maxStack;
  };

  int count() const { return static_cast<int>(files_.size()); }
  void handleListing(const readDirMsg& listing);
  void handleError(const errorMsg& error);
  void handleWindowSize(int height);
  tui::Cmd handleKey(const tui::KeyMsg& key);
  void keepCursorVisible();
  void shiftWindow(int by);
  void pageDown();
  void pageUp();
  tui::Cmd goBack();
  tui::Cmd openEntry(const tui::KeyMsg& key);
  // Whether the entry under the cursor is a directory (a link to one counts);
  // nothing when the listing is empty or the entry cannot be examined.
  std::optional<bool> entryIsDirectory() const;
  void rememberPlace();
  void restore(const Place& place);
  void pushView(int selected, int min, int max);
  void popView();
  std::string row(int index, std::size_t modeWidth) const;
  bool didSelectFile(const tui::Msg& msg) const;
  bool canSelect(const std::string& name) const;

  int id_ = 0;
  std::vector<Entry> files_;
  int selected_ = 0;
  stack selectedStack_;
  int min_ = 0;
  int max_ = 0;
  stack maxStack_;
  stack minStack_;
  bool picked_ = false;  // the last Update set Path from a select key press
  std::optional<Place> pending_;
  std::string lastError_;
};

// New returns a picker with a fresh id, the default key map and styles.
Model New();

// readDir is the listing command for one directory: the path, the hidden
// flag and the id are copied in when it is made. Entries come back sorted,
// directories first, then by name byte by byte; hidden ones dropped unless
// showHidden.
tui::Cmd readDir(int id, std::string path, bool showHidden);

// The size and mode texts of a row.
std::string SizeText(std::uint64_t bytes);  // 9B, 512B, 1.5kB, 12kB
// The type letters (none: "-"), then rwx three times; the view pads the
// column to its widest text.
std::string ModeText(const Entry& entry);  // "drwxr-xr-x", "dtrwxrwxrwx"

}  // namespace ondra::wizard::filepicker
