/*
 * Turns a colour value into the SGR escape sequence for one layer, reduced to what the current
 * profile can show. A value that starts with '#' is parsed as hex, anything else as a decimal
 * palette index, and each kind then goes through its own switch on the profile. Where the profile
 * has fewer colours, the palette entry with the smallest weighted RGB distance stands in. Values
 * that do not parse end as an empty string, so callers can append the result without checking it.
 */
#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "tui/style/color_sgr.h"

namespace ondra::tui::style::detail {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The xterm defaults of the sixteen basic colours.
constexpr std::array<Rgb, 16> kBasic = {{{0, 0, 0},
                                         {128, 0, 0},
                                         {0, 128, 0},
                                         {128, 128, 0},
                                         {0, 0, 128},
                                         {128, 0, 128},
                                         {0, 128, 128},
                                         {192, 192, 192},
                                         {128, 128, 128},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {0, 0, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}};
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// from_chars stops at the first character it cannot use, so the end pointer is compared too: "12a"
// in base 10 is rejected, not read as 12. Empty text fails as well. A minus sign is accepted,
// which is why ColorSequence checks the lower bound.
std::optional<int> ParseNumber(std::string_view text, int base) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Rgb> ParseHex(std::string_view text) {
  if (text.size() == 4) {  // #RGB
    std::string expanded = "#";
    // Doubling each digit turns "#f80" into "#ff8800". The result has seven characters, so the
    // recursion goes one level deep.
    for (char c : text.substr(1)) expanded.append(2, c);
    return ParseHex(expanded);
  }
  if (text.size() != 7) return std::nullopt;
  auto r = ParseNumber(text.substr(1, 2), 16);
  auto g = ParseNumber(text.substr(3, 2), 16);
  auto b = ParseNumber(text.substr(5, 2), 16);
  if (!r || !g || !b) return std::nullopt;
  return Rgb{*r, *g, *b};
}

// Expects 0 to 255. From 16 to 231 the index is a 6x6x6 cube with red changing slowest: 214 gives
// i = 198, levels 5, 3 and 0, so {255, 175, 0}. From 232 on it is a grey ramp from 8 to 238.
Rgb PaletteRgb(int index) {
  if (index < 16) return kBasic[static_cast<size_t>(index)];
  if (index < 232) {
    int i = index - 16;
    return {kCubeLevels[static_cast<size_t>(i / 36)], kCubeLevels[static_cast<size_t>(i / 6 % 6)],
            kCubeLevels[static_cast<size_t>(i % 6)]};
  }
  int level = 8 + (index - 232) * 10;
  return {level, level, level};
}

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  // Weighted towards green, as the eye is.
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Searches from up to but not including to. The strict comparison keeps the lowest index on a tie.
int Nearest(Rgb rgb, int from, int to) {
  int best = from, bestDistance = std::numeric_limits<int>::max();
  for (int i = from; i < to; ++i) {
    int d = Distance(rgb, PaletteRgb(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::string BasicSequence(int index, Layer layer) {
  int base = layer == Layer::Foreground ? 30 : 40;
  // Indexes 8 to 15 are the bright colours, which sit 60 higher: foreground 9 becomes 30 + 60 + 1
  // = 91.
  if (index >= 8) base += 60;
  return fmt::format("\x1b[{}m", base + index % 8);
}

std::string PaletteSequence(int index, Layer layer) {
  return fmt::format("\x1b[{};5;{}m", layer == Layer::Foreground ? 38 : 48, index);
}

std::string HexSequence(Rgb rgb, Layer layer) {
  switch (ColorProfile()) {
    case Profile::TrueColor:
      return fmt::format("\x1b[{};2;{};{};{}m", layer == Layer::Foreground ? 38 : 48, rgb.r, rgb.g,
                         rgb.b);
    case Profile::Ansi256:
      // Starts at 16 because terminals let users redefine the first sixteen colours. "#ff0000"
      // therefore becomes 196, not 9.
      return PaletteSequence(Nearest(rgb, 16, 256), layer);
    case Profile::Ansi:
      return BasicSequence(Nearest(rgb, 0, 16), layer);
    case Profile::Ascii:
      break;
  }
  return "";
}

std::string IndexSequence(int index, Layer layer) {
  switch (ColorProfile()) {
    case Profile::TrueColor:
    case Profile::Ansi256:
      return PaletteSequence(index, layer);
    case Profile::Ansi:
      // The first sixteen indexes carry over directly; a higher one is matched by its RGB value,
      // so 214 becomes 11.
      return BasicSequence(index < 16 ? index : Nearest(PaletteRgb(index), 0, 16), layer);
    case Profile::Ascii:
      break;
  }
  return "";
}

}  // namespace

std::string ColorSequence(const Color& color, Layer layer) {
  const std::string& value = color.Resolved();
  if (value.empty() || ColorProfile() == Profile::Ascii) return "";
  if (value[0] == '#') {
    auto rgb = ParseHex(value);
    return rgb ? HexSequence(*rgb, layer) : "";
  }
  auto index = ParseNumber(value, 10);
  if (!index || *index < 0 || *index > 255) return "";
  return IndexSequence(*index, layer);
}

}  // namespace ondra::tui::style::detail
