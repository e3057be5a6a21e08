/*
 * Converts text between UTF-8 and UTF-16 both ways, first with valid text and then with malformed
 * input, which must yield U+FFFD and not an error.
 */
#include "platform/unicode.h"

#include <gtest/gtest.h>

namespace ondra::platform {
namespace {

TEST(Unicode, TextSurvivesTheRoundTripThroughUtf16) {
  const std::string texts[] = {
      "",
      "host-01.example",
      "C:\\Users\\Jürgen\\Ondra projekt\\.lastsession",
      "pässwörd-€-日本",
      "emoji \xF0\x9F\x94\x91 key",  // outside the basic plane: a surrogate pair
  };
  for (const auto& text : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << text;
  // U+1F511 less 0x10000 is 0xF511; its upper ten bits, 0x3D, give D83D and its lower ten, 0x111,
  // give DD11.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x94\x91"), (std::u16string{0xD83D, 0xDD11}));
  EXPECT_EQ(Utf8ToUtf16("é€"), (std::u16string{0x00E9, 0x20AC}));
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // Each rejected byte here gets its own U+FFFD, so the three-byte surrogate gives three. Literals
  // are split after \xFF and \xC3 because a following a or b would be read as another hex digit.
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},  // cut short at the end
      {"\xC3"
       "a",
       u"\uFFFDa"},                             // continuation missing: the next letter survives
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8.size();
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ondra::platform
