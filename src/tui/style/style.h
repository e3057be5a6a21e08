#pragma once

// Terminal styling: colours, text attributes, padding, margins, width,
// alignment, borders and joins. A Style is a value built by chaining:
//   Style().Foreground(Color("#FF0000")).Bold(true).PaddingLeft(2).Render("x")

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondra::tui::style {

// What the terminal can show; detected from the environment once
// (COLORTERM, TERM, NO_COLOR, and whether standard output is a terminal).
enum class Profile { TrueColor, Ansi256, Ansi, Ascii };
Profile ColorProfile();
void SetColorProfile(Profile profile);  // tests and benchmarks
bool HasDarkBackground();               // dark when it cannot be told
void SetDarkBackground(bool dark);      // tests

// A colour: "" (none: the terminal's own), "#RRGGBB", or a 256-palette number
// such as "214"; or an adaptive pair, one for light and one for dark
// backgrounds. Rendered down to what the profile can show.
class Color {
 public:
  Color() = default;
  Color(std::string value)
      : light_(value), dark_(std::move(value)) {}          // NOLINT: implicit by design
  Color(const char* value) : Color(std::string(value)) {}  // NOLINT
  static Color Adaptive(std::string light, std::string dark);

  // The colour for the current background.
  const std::string& Resolved() const;
  bool empty() const { return Resolved().empty(); }

 private:
  std::string light_;
  std::string dark_;
};

enum class Align { Left, Center, Right };
enum class Position { Top, Center, Bottom };

struct Border {
  std::string top, bottom, left, right;
  std::string topLeft, topRight, bottomLeft, bottomRight;
};
Border NormalBorder();
Border RoundedBorder();

class Style {
 public:
  Style& Foreground(Color color);
  Style& Background(Color color);
  Style& Bold(bool on = true);
  Style& Faint(bool on = true);
  Style& Italic(bool on = true);
  Style& Underline(bool on = true);

  Style& Padding(int top, int right, int bottom, int left);
  Style& PaddingTop(int n);
  Style& PaddingRight(int n);
  Style& PaddingBottom(int n);
  Style& PaddingLeft(int n);
  Style& Margin(int top, int right, int bottom, int left);
  Style& MarginTop(int n);
  Style& MarginRight(int n);
  Style& MarginBottom(int n);
  Style& MarginLeft(int n);

  // Width wraps the text to the width (less padding) and pads it to it;
  // Height pads with empty lines. MaxWidth/MaxHeight cut what is longer.
  Style& Width(int cells);
  Style& Height(int lines);
  Style& MaxWidth(int cells);
  Style& MaxHeight(int lines);
  Style& AlignHorizontal(Align align);

  // A border on the chosen sides (all four when none is named).
  Style& SetBorder(Border border, bool top = true, bool right = true, bool bottom = true,
                   bool left = true);
  Style& BorderForeground(Color color);

  // A string the style renders when Render is called with no argument.
  Style& SetString(std::string text);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int HorizontalFrameSize() const;  // padding + border + margin, left and right
  int VerticalFrameSize() const;

  std::string Render(std::string_view text) const;
  std::string Render() const { return Render(string_); }

  // The SGR sequences that turn on this style's attributes and colours, as
  // the current profile shows them ("" under Ascii). For callers that style
  // many small spans and close them with "\x1b[0m" themselves.
  std::string TextSequence() const;

 private:
  void AddBorder(std::vector<std::string>& lines) const;

  std::optional<Color> foreground_, background_, borderForeground_;
  bool bold_ = false, faint_ = false, italic_ = false, underline_ = false;
  int padTop_ = 0, padRight_ = 0, padBottom_ = 0, padLeft_ = 0;
  int marTop_ = 0, marRight_ = 0, marBottom_ = 0, marLeft_ = 0;
  int width_ = 0, height_ = 0, maxWidth_ = 0, maxHeight_ = 0;
  Align align_ = Align::Left;
  std::optional<Border> border_;
  bool borderTop_ = false, borderRight_ = false, borderBottom_ = false, borderLeft_ = false;
  std::string string_;
};

// Cell width of the widest line, ANSI sequences ignored, wide characters
// (emoji, CJK) counted as two.
int Width(std::string_view text);
int Height(std::string_view text);

// Word wrap at a width in cells: keeps ANSI styles across the breaks, breaks
// words longer than the width, keeps the text's own line breaks.
std::string Wrap(std::string_view text, int width);

// Cut every line to at most width cells, ANSI-aware.
std::string Truncate(std::string_view text, int width);

// Strip every ANSI escape sequence.
std::string StripAnsi(std::string_view text);

// Join blocks side by side, aligned at the given position; shorter blocks are
// padded with blank lines and each block's lines to the block's width.
std::string JoinHorizontal(Position position, const std::vector<std::string>& blocks);
std::string JoinVertical(Align align, const std::vector<std::string>& blocks);

}  // namespace ondra::tui::style
