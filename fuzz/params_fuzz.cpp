// The parameters decoders on any text holding a password somewhere: nothing
// they return or log shows it, compaction keeps what the text means and is
// idempotent, no nesting or size crashes them, and none stops before the end
// of the text (at a NUL byte).
//
// Input: byte 0 picks where the password is planted in the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "planted_password.h"
#include "utils/compact_json.h"
#include "utils/json_input.h"
#include "utils/log.h"

namespace {

using nlohmann::json;
using ondra::fuzz::ShowsPassword;

std::string logged;

void CheckDecode(const std::string& text) {
  auto decoded = ondra::utils::DecodeJson(text);
  if (!decoded && ShowsPassword(decoded.error().message())) __builtin_trap();
  // No JSON text holds a NUL byte; a decoder that takes one stopped early.
  if (decoded && text.find('\0') != std::string::npos) __builtin_trap();
  if (ondra::utils::AcceptJson(text) != decoded.has_value()) __builtin_trap();
  auto compact = ondra::utils::CompactObject(text);
  if (!compact) {
    if (ShowsPassword(compact.error().message())) __builtin_trap();
    if (decoded && decoded->is_object()) __builtin_trap();
    return;
  }
  if (!decoded || !decoded->is_object()) __builtin_trap();
  auto again = ondra::utils::CompactObject(*compact);
  if (!again || *again != *compact) __builtin_trap();
  if (json::parse(*compact) != *decoded) __builtin_trap();
}

void CheckLookup(const std::string& text) {
  logged.clear();
  (void)ondra::utils::getJSONValue(text, "primary_host");
  if (ShowsPassword(logged)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ondra::log::SetLevel(ondra::log::Level::Debug);
  ondra::log::UseWriter([](std::string_view text) { logged.append(text); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text = ondra::fuzz::PlantedText(data, size);
  CheckDecode(text);
  CheckLookup(text);
  return 0;
}
