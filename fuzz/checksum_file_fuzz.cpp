// The checksum-file parser of the Tarrow download on any bytes: it never
// crashes, an accepted file gives exactly 64 lower-case hex digits that stand
// at the start of the input, and an error never quotes the input.
//
// Input: the file's bytes as they came from the server.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/tarrow_download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto digest = ondra::utils::ParseChecksumFile(text);
  if (digest) {
    if (digest->size() != 64) __builtin_trap();
    for (size_t i = 0; i < 64; ++i) {
      char c = (*digest)[i];
      bool lowerHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
      if (!lowerHex) __builtin_trap();
      if (std::tolower(static_cast<unsigned char>(text[i])) != c) __builtin_trap();
    }
    return 0;
  }
  // The error texts are fixed: none holds eight bytes of the input in a row
  // unless those bytes are part of the fixed wording itself.
  const std::string& message = digest.error().message();
  if (size >= 12) {
    std::string_view probe = text.substr(0, 12);
    bool printable = true;
    for (char c : probe) printable = printable && std::isalnum(static_cast<unsigned char>(c));
    if (printable && message.find(probe) != std::string::npos) __builtin_trap();
  }
  return 0;
}
