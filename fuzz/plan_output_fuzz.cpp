// The plan-output decoder on any line holding a password somewhere: its
// error never shows it, no nesting or size crashes it, and it reads the line
// to its end (a NUL byte is no end).
//
// Input: byte 0 picks where the password is planted in the rest.

#include <cstddef>
#include <cstdint>
#include <string>

#include "planted_password.h"
#include "utils/plan_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string line = ondra::fuzz::PlantedText(data, size);
  auto record = ondra::utils::FromPlanOutput(line);
  if (!record && ondra::fuzz::ShowsPassword(record.error().message())) __builtin_trap();
  // A decoder that took a NUL byte stopped before the end of the line.
  if (record && line.find('\0') != std::string::npos) __builtin_trap();
  return 0;
}
