/*
 * Lets the user walk directories and pick an entry by key. Opening or leaving a directory changes
 * CurrentDirectory at once and returns a readDir command; its listing or error comes back through
 * Update. Until then the old listing stays and pending_ holds the place to return to if reading
 * fails. The cursor selected_ and the window min_ to max_, both ends included, move together, and
 * three parallel stacks keep them for each directory entered. A caller passes a message to Update
 * first and then asks the returned model whether that message picked something.
 */
#include "wizard/components/kx/filepicker/filepicker.h"

#include <algorithm>
#include <mutex>

namespace ondra::wizard::filepicker {

namespace widgets = tui::widgets;
using tui::Cmd;
using tui::KeyMsg;
using tui::Msg;
using tui::MsgAs;
using tui::style::Style;

// The stack must not be empty; goBack checks the length before it pops.
int stack::Pop() {
  const int last = items_.back();
  items_.pop_back();
  return last;
}

// Numbers start at 1 and the lock keeps them distinct across threads. Each picker uses its number
// to tell its own listings from those of another picker.
int nextID() {
  static std::mutex lock;
  static int last = 0;
  std::lock_guard<std::mutex> guard(lock);
  return ++last;
}

// "enter" is bound to both Open and Select, and openEntry looks at Select only after Open has
// matched. So "enter" can pick an entry, while "l" and "right" only enter directories.
KeyMap DefaultKeyMap() {
  using widgets::NewBinding;
  return KeyMap{
      .GoToTop = NewBinding({"g"}, "g", "first"),
      .GoToLast = NewBinding({"G"}, "G", "last"),
      .Down = NewBinding({"j", "down", "ctrl+n"}, "j", "down"),
      .Up = NewBinding({"k", "up", "ctrl+p"}, "k", "up"),
      // The key decoder says "pgup"; other tables of ours say "pageup".
      .PageUp = NewBinding({"K", "pgup", "pageup"}, "pgup", "page up"),
      .PageDown = NewBinding({"J", "pgdown", "pagedown"}, "pgdown", "page down"),
      .Back = NewBinding({"h", "backspace", "left", "esc"}, "h", "back"),
      .Open = NewBinding({"l", "right", "enter"}, "l", "open"),
      .Select = NewBinding({"enter"}, "enter", "select"),
  };
}

Styles DefaultStyles() {
  Styles styles;
  styles.DisabledCursor = Style().Foreground("247");
  styles.Cursor = Style().Foreground("212");
  styles.Symlink = Style().Foreground("36");
  styles.Directory = Style().Foreground("99");
  styles.File = Style();
  styles.DisabledFile = Style().Foreground("243");
  styles.Permission = Style().Foreground("244");
  styles.Selected = Style().Foreground("212").Bold(true);
  styles.DisabledSelected = Style().Foreground("247");
  styles.FileSize = Style().Foreground("240").Width(7).AlignHorizontal(tui::style::Align::Right);
  styles.EmptyDirectory =
      Style().Foreground("240").PaddingLeft(2).SetString("Bummer. No Files Found.");
  styles.Error = Style().Foreground("#FF0000");
  return styles;
}

Model New() {
  Model model;
  model.id_ = nextID();
  return model;
}

Cmd Model::Init() const { return readDir(id_, CurrentDirectory, ShowHidden); }

std::pair<Model, Cmd> Model::Update(const Msg& msg) const {
  Model next = *this;
  // A pick lasts for one message; otherwise a later select key could report the old Path again.
  next.picked_ = false;
  Cmd cmd;
  if (const auto* listing = MsgAs<readDirMsg>(msg)) {
    next.handleListing(*listing);
  } else if (const auto* error = MsgAs<errorMsg>(msg)) {
    next.handleError(*error);
  } else if (const auto* size = MsgAs<tui::WindowSizeMsg>(msg)) {
    next.handleWindowSize(size->height);
  } else if (const auto* key = MsgAs<KeyMsg>(msg)) {
    cmd = next.handleKey(*key);
  }
  return {std::move(next), std::move(cmd)};
}

void Model::handleListing(const readDirMsg& listing) {
  // A listing of a directory we have since left is stale.
  if (listing.id != id_ || listing.path != CurrentDirectory) return;
  // FileSelected asks for the cursor to start on that name. It is cleared once found, so later
  // listings leave the cursor alone; a name not found is tried again on the next listing.
  if (!FileSelected.empty()) {
    const auto found = std::find_if(listing.entries.begin(), listing.entries.end(),
                                    [&](const Entry& e) { return e.name == FileSelected; });
    if (found != listing.entries.end()) {
      selected_ = static_cast<int>(found - listing.entries.begin());
      FileSelected.clear();
    }
  }
  files_ = listing.entries;
  max_ = std::max(max_, Height - 1);
  // The directory may have shrunk since the cursor was saved for it.
  selected_ = std::clamp(selected_, 0, std::max(0, count() - 1));
  keepCursorVisible();
  // The new directory is now on screen, so there is no earlier place to go back to.
  pending_.reset();
  lastError_.clear();
}

void Model::handleError(const errorMsg& error) {
  // An error from a directory already left must not undo the newer move.
  if (error.id != id_ || error.path != CurrentDirectory) return;
  lastError_ = error.err.message();
  // The listing on screen is still the one we came from: go back to it.
  if (pending_) restore(*pending_);
  pending_.reset();
}

void Model::handleWindowSize(int height) {
  if (AutoHeight) Height = std::max(1, height - 5);
  // The top row stays and the bottom follows the new height. With min_ 10, the cursor on 25 and
  // Height 10, the window becomes 10 to 19 and is then moved to 16 to 25.
  max_ = min_ + Height - 1;
  keepCursorVisible();
}

void Model::keepCursorVisible() {
  if (Height <= 0) return;
  if (selected_ > max_) {
    max_ = selected_;
    min_ = max_ - Height + 1;
  }
  if (selected_ < min_) {
    min_ = selected_;
    max_ = min_ + Height - 1;
  }
}

Cmd Model::handleKey(const KeyMsg& key) {
  const int n = count();
  if (widgets::Matches(key, KeyMap.GoToTop)) {
    selected_ = 0;
    min_ = 0;
    max_ = Height - 1;
  } else if (widgets::Matches(key, KeyMap.GoToLast)) {
    selected_ = std::max(0, n - 1);
    // A listing shorter than the window makes min_ negative: 3 entries in 10 rows give -7 to 2,
    // still 10 rows.
    min_ = n - Height;
    max_ = n - 1;
  } else if (widgets::Matches(key, KeyMap.Down)) {
    // The outer max keeps the cursor at 0 in an empty listing, where n - 1 is -1.
    selected_ = std::max(0, std::min(selected_ + 1, n - 1));
    if (selected_ > max_) shiftWindow(1);
  } else if (widgets::Matches(key, KeyMap.Up)) {
    selected_ = std::max(selected_ - 1, 0);
    if (selected_ < min_) shiftWindow(-1);
  } else if (widgets::Matches(key, KeyMap.PageDown)) {
    pageDown();
  } else if (widgets::Matches(key, KeyMap.PageUp)) {
    pageUp();
  } else if (widgets::Matches(key, KeyMap.Back)) {
    return goBack();
  } else if (widgets::Matches(key, KeyMap.Open)) {
    return openEntry(key);
  }
  return {};
}

void Model::shiftWindow(int by) {
  min_ += by;
  max_ += by;
}

// The window always spans Height rows, so the view keeps its height at the
// end of the listing as well.
void Model::pageDown() {
  const int n = count();
  selected_ = std::max(0, std::min(selected_ + Height, n - 1));
  shiftWindow(Height);
  // With 25 entries and Height 10, a window of 10 to 19 moves to 20 to 29 and is pulled back to 15
  // to 24.
  if (max_ >= n) {
    max_ = n - 1;
    min_ = max_ - Height + 1;
  }
}

void Model::pageUp() {
  selected_ = std::max(selected_ - Height, 0);
  shiftWindow(-Height);
  // A window of 5 to 14 would become -5 to 4 and is set to 0 to 9.
  if (min_ < 0) {
    min_ = 0;
    max_ = Height - 1;
  }
}

Cmd Model::goBack() {
  // This must come before the directory changes and the stacks are popped, or a failed read would
  // restore the wrong place.
  rememberPlace();
  CurrentDirectory = platform::ParentPath(CurrentDirectory);
  // The stacks are pushed and popped together, so one length speaks for all three. They are empty
  // when going above the directory the picker started in, and the parent then opens at its top.
  if (selectedStack_.Length() > 0) {
    popView();
  } else {
    selected_ = 0;
    min_ = 0;
    max_ = Height - 1;
  }
  return readDir(id_, CurrentDirectory, ShowHidden);
}

Cmd Model::openEntry(const KeyMsg& key) {
  const auto isDirectory = entryIsDirectory();
  if (!isDirectory) return {};
  const Entry& entry = files_[static_cast<std::size_t>(selected_)];
  const bool allowed = *isDirectory ? DirAllowed : FileAllowed;
  // A directory picked here is also entered below, so Path names it while the picker moves on into
  // it.
  if (allowed && widgets::Matches(key, KeyMap.Select)) {
    Path = platform::JoinPath(CurrentDirectory, entry.name);
    picked_ = true;
  }
  if (!*isDirectory) return {};
  // Saved before pushView, so that restoring also drops the entry pushed for this directory.
  rememberPlace();
  CurrentDirectory = platform::JoinPath(CurrentDirectory, entry.name);
  pushView(selected_, min_, max_);
  selected_ = 0;
  min_ = 0;
  max_ = Height - 1;
  return readDir(id_, CurrentDirectory, ShowHidden);
}

// No value means the kind is unknown, and openEntry then ignores the key.
std::optional<bool> Model::entryIsDirectory() const {
  // A restored cursor may point past a listing that has not been replaced yet.
  if (selected_ < 0 || selected_ >= count()) return std::nullopt;
  const Entry& entry = files_[static_cast<std::size_t>(selected_)];
  if (!entry.infoOk) return std::nullopt;
  if (entry.type != platform::EntryType::Symlink) {
    return entry.type == platform::EntryType::Directory;
  }
  if (entry.linkTarget.empty()) return std::nullopt;  // broken link
  return entry.linkTargetIsDirectory;
}

void Model::rememberPlace() {
  // Keep the last place that had its listing: that is what is on screen.
  if (pending_) return;
  // The stacks are copied because the move about to happen changes them. After two quick moves
  // from A to B to C, a failure to read C leads back to A.
  pending_ = Place{CurrentDirectory, selected_, min_, max_, selectedStack_, minStack_, maxStack_};
}

void Model::restore(const Place& place) {
  CurrentDirectory = place.directory;
  selected_ = place.selected;
  min_ = place.min;
  max_ = place.max;
  selectedStack_ = place.selectedStack;
  minStack_ = place.minStack;
  maxStack_ = place.maxStack;
}

void Model::pushView(int selected, int min, int max) {
  selectedStack_.Push(selected);
  minStack_.Push(min);
  maxStack_.Push(max);
}

void Model::popView() {
  selected_ = selectedStack_.Pop();
  min_ = minStack_.Pop();
  max_ = maxStack_.Pop();
}

bool Model::canSelect(const std::string& name) const {
  // Suffixes are compared with case and need no dot: "gz" also allows "a.tgz". The callers test
  // Path, so a picked directory must match as well.
  if (AllowedTypes.empty()) return true;
  return std::any_of(AllowedTypes.begin(), AllowedTypes.end(),
                     [&](const std::string& suffix) { return name.ends_with(suffix); });
}

// Only a select key press whose Update picked something counts: the listing
// under the cursor may already belong to the directory just left.
bool Model::didSelectFile(const Msg& msg) const {
  const auto* key = MsgAs<KeyMsg>(msg);
  return key != nullptr && picked_ && widgets::Matches(*key, KeyMap.Select);
}

// Ask the model that Update returned, with the same message; the model from before does not know
// of the pick.
std::pair<bool, std::string> Model::DidSelectFile(const Msg& msg) const {
  if (didSelectFile(msg) && canSelect(Path)) return {true, Path};
  return {false, {}};
}

std::pair<bool, std::string> Model::DidSelectDisabledFile(const Msg& msg) const {
  if (didSelectFile(msg) && !canSelect(Path)) return {true, Path};
  return {false, {}};
}

}  // namespace ondra::wizard::filepicker
