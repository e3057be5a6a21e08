#pragma once

// Low-level scanning of terminal text shared by width, wrap, truncate and
// render: escape sequences are zero-width and kept whole, printable text is
// taken one grapheme cluster at a time so that emoji sequences never split.

#include <cstddef>
#include <string>
#include <string_view>

namespace ondra::tui::style::detail {

// Length of the escape sequence starting at pos; 0 when text[pos] is not ESC.
// An unterminated sequence runs to the end of the text.
size_t EscapeLength(std::string_view text, size_t pos);

// Select Graphic Rendition ("ESC [ ... m") and its reset forms.
bool IsSgr(std::string_view sequence);
bool IsSgrReset(std::string_view sequence);

struct Cluster {
  size_t length = 0;  // bytes
  int width = 0;      // terminal cells
};

// The grapheme cluster starting at pos, which must not be an escape. It never
// extends over an ESC byte. Invalid UTF-8 yields one-byte clusters of width 1.
Cluster NextCluster(std::string_view text, size_t pos);

// Keeps track of the SGR sequences in effect, so that a line break can close
// them and the next line can open them again.
class SgrState {
 public:
  void Apply(std::string_view sequence);
  bool active() const { return !open_.empty(); }
  const std::string& open() const { return open_; }

 private:
  std::string open_;
};

inline constexpr std::string_view kReset = "\x1b[0m";

// Calls f(line) for each line of text, split at '\n'.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace ondra::tui::style::detail
