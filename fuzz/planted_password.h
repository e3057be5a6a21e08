#pragma once

// A password planted in fuzzed text, made of bytes that the rest of the text
// is never allowed to hold: any run of it found in an output can only have
// come from the planted copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ondra::fuzz {

inline constexpr std::string_view kPlantedPassword = "`~^|`~^|`~^|";

// Fuzzer bytes as text, with the password's bytes turned into '_'.
inline std::string WithoutPasswordBytes(const uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) {
    if (kPlantedPassword.find(c) != std::string_view::npos) c = '_';
  }
  return text;
}

// The fuzzer's bytes after the first as text, with the password planted at
// the position the first byte picks (0 to 255 across the text).
inline std::string PlantedText(const uint8_t* data, std::size_t size) {
  std::string text = WithoutPasswordBytes(data + 1, size - 1);
  text.insert(text.size() * data[0] / 256, kPlantedPassword);
  return text;
}

// True when some 4-byte run of the password appears in the text.
inline bool ShowsPassword(std::string_view text) {
  for (std::size_t i = 0; i + 4 <= kPlantedPassword.size(); ++i) {
    if (text.find(kPlantedPassword.substr(i, 4)) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace ondra::fuzz
