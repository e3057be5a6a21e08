#pragma once

// UTF-8 is the program's text everywhere; the Windows API takes UTF-16.
// These two convert at that edge and nowhere else. Neither fails: a byte
// sequence that is not UTF-8, or a lone surrogate, becomes U+FFFD, so a bad
// name is shown as such instead of being cut short.

#include <string>
#include <string_view>

namespace ondra::platform {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// AppendUtf8 writes one code point (U+FFFD for a surrogate or a value
// beyond U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace ondra::platform
