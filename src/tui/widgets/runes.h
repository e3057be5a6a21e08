#pragma once

// The editing widgets keep their text as code points so that cursor
// positions, limits and deletions count characters, not bytes.

#include <string>
#include <string_view>

namespace ondra::tui::widgets {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view runes);

// Cells the code point takes in a terminal (0 for combining marks and
// control characters, 2 for wide characters).
int RuneWidth(char32_t rune);
int RunesWidth(std::u32string_view runes);

bool IsSpaceRune(char32_t rune);

// Text a user may type or paste into a field: control characters (line
// breaks included) are dropped unless keepNewlines is set.
std::u32string PrintableRunes(std::string_view text, bool keepNewlines);

// Right-pads text with blanks to the given number of cells.
std::string PadToWidth(std::string text, int cells);

}  // namespace ondra::tui::widgets

namespace ondra::tui::widgets {

// Word moves as in a shell line editor: over blanks, then over the word.
size_t WordStartBefore(std::u32string_view runes, size_t pos);
size_t WordEndAfter(std::u32string_view runes, size_t pos);

}  // namespace ondra::tui::widgets
