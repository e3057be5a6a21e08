// The reader of what a host prints about itself, on any bytes: it never
// crashes, and the line it makes for people holds no control character and
// stays short however long the input.
//
// Input: the facts command's output as the host sent it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/host_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto facts = ondra::utils::ParseHostFacts(text);
  const std::string line = ondra::utils::FactsLine(facts);
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) __builtin_trap();
  }
  if (line.size() > 400) __builtin_trap();
  return 0;
}
