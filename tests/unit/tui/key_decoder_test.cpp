/*
 * Feeds terminal bytes to KeyDecoder and compares the keys that come out with expected names. One
 * table of byte strings serves two tests: the first decodes each string whole, the second cuts it
 * in two at every inner position, and both must give the same names. Feed returns the keys that
 * are already decided and Flush gives up what was still held back, so the results are joined in
 * that order. The other tests look at the held escape, the text and alt fields, and pastes.
 */
#include "tui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ondra::tui {
namespace {

std::vector<std::string> Names(const std::vector<KeyMsg>& keys) {
  std::vector<std::string> names;
  for (const auto& key : keys) names.push_back(key.key);
  return names;
}

std::vector<std::string> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  auto keys = decoder.Feed(bytes);
  auto rest = decoder.Flush();
  keys.insert(keys.end(), rest.begin(), rest.end());
  return Names(keys);
}

struct Case {
  std::string bytes;
  std::vector<std::string> names;
};

// A few rows need explaining. In "\x1b[1;5A" the second parameter selects the modifier: 5 is ctrl,
// 2 shift and 3 alt. In "\xff\xc3(" the first byte can't start a character and the second lacks
// its continuation byte, so each becomes U+FFFD while "(" survives. "\xe2\x9c" is one unfinished
// character and gives one U+FFFD.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a", {"a"}},
      {" ", {" "}},
      {"é😀", {"é", "😀"}},
      {"\r", {"enter"}},
      {"\n", {"enter"}},
      {"\t", {"tab"}},
      {"\x7f", {"backspace"}},
      {"\x08", {"ctrl+h"}},
      {"\x01\x02\x03\x05\x0b\x0e\x12\x1a",
       {"ctrl+a", "ctrl+b", "ctrl+c", "ctrl+e", "ctrl+k", "ctrl+n", "ctrl+r", "ctrl+z"}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {"up", "down", "right", "left"}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {"up", "down", "right", "left"}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {"home", "end", "home", "end"}},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {"home", "end", "home", "end"}},
      {"\x1b[5~\x1b[6~\x1b[3~", {"pgup", "pgdown", "delete"}},
      {"\x1b[Z", {"shift+tab"}},
      {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[3;5~",
       {"ctrl+up", "shift+down", "alt+right", "ctrl+delete"}},
      {"\x1bx\x1b\x7f\x1b\r", {"alt+x", "alt+backspace", "alt+enter"}},
      {"\x1b", {"esc"}},
      {"\x1b\x1b[A", {"esc", "up"}},
      {"\x1bOP", {"f1"}},
      {"\x1b[I\x1b[?1;2c", {}},  // focus and device replies are not keys
      {"\xff\xc3(", {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "("}},
      {"\xe2\x9c", {"\xEF\xBF\xBD"}},
  };
  return cases;
}

TEST(KeyDecoderTest, BytesGiveKeyNames) {
  for (const auto& c : Cases())
    EXPECT_EQ(DecodeAll(c.bytes), c.names) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsDecodeTheSame) {
  for (const auto& c : Cases()) {
    // Both halves are non-empty, so a one-byte case has no split and is passed over here.
    for (size_t split = 1; split < c.bytes.size(); ++split) {
      KeyDecoder decoder;
      auto keys = decoder.Feed(c.bytes.substr(0, split));
      // No Flush comes between the two reads: with "\x1b[A" cut after its first byte, it would
      // report "esc" instead of letting "up" complete.
      auto more = decoder.Feed(c.bytes.substr(split));
      keys.insert(keys.end(), more.begin(), more.end());
      auto rest = decoder.Flush();
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(Names(keys), c.names) << testing::PrintToString(c.bytes) << " split at " << split;
    }
  }
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_EQ(Names(decoder.Flush()), std::vector<std::string>{"esc"});
  EXPECT_FALSE(decoder.Waiting());
}

TEST(KeyDecoderTest, PrintableKeysCarryTheirText) {
  KeyDecoder decoder;
  auto keys = decoder.Feed("x\x1b[A\x1bq");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].text, "x");
  EXPECT_TRUE(keys[1].text.empty());
  EXPECT_TRUE(keys[2].alt);
  EXPECT_TRUE(keys[2].text.empty()) << "alt+q types nothing";
}

TEST(KeyDecoderTest, BracketedPasteIsOneKeyEvenAcrossReads) {
  KeyDecoder decoder;
  std::vector<KeyMsg> keys;
  // Both paste markers are cut between chunks, as "\x1b[20" + "0~" and "\x1b[2" + "01~". The
  // "\x1b" + "[A" in the middle would be an up key outside a paste.
  for (std::string_view chunk :
       {"a\x1b[20", "0~hello \x1b", "[A wor", "ld\r\nnext\x1b[2", "01~b"}) {
    auto got = decoder.Feed(chunk);
    keys.insert(keys.end(), got.begin(), got.end());
    // The program flushes only after a silence, and only when Waiting.
    if (!decoder.Waiting()) {
      EXPECT_TRUE(decoder.Flush().empty()) << "a paste is never cut short";
    }
  }
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "a");
  EXPECT_TRUE(keys[1].paste);
  // Inside the paste the escape bytes stay as text, and "\r\n" becomes a single "\n".
  EXPECT_EQ(keys[1].text, "hello \x1b[A world\nnext");
  EXPECT_EQ(keys[1].key, keys[1].text);
  EXPECT_EQ(keys[2].key, "b");
  EXPECT_FALSE(keys[2].paste);
}

}  // namespace
}  // namespace ondra::tui
