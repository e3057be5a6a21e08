// Random bytes through the key decoder, fed in random-sized chunks with a
// flush now and then, as a terminal's reads and silences would split them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tui/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ondra::tui::KeyDecoder decoder;
  size_t pos = 0;
  while (pos < size) {
    // The first byte of each step chooses the chunk length and whether the
    // decoder sees a silence after it.
    uint8_t control = data[pos++];
    size_t length = std::min<size_t>(control % 16 + 1, size - pos);
    std::string_view chunk(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    for (const auto& key : decoder.Feed(chunk)) {
      if (key.paste && key.key != key.text) __builtin_trap();
      if (key.key.empty() && !key.paste) __builtin_trap();
    }
    if (control & 0x80) decoder.Flush();
  }
  decoder.Flush();
  return 0;
}
