// The session loader on any record holding a password somewhere: no nesting
// or size crashes it, nothing it logs shows the password, what it loads can
// be written back, and it reads the record to its end (a NUL byte is no end).
//
// Input: byte 0 picks where the password is planted in the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "planted_password.h"
#include "utils/log.h"
#include "wizard/components/kx/utils/session.h"
#include "wizard/components/kx/utils/session_json.h"

namespace {

std::string logged;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ondra::log::SetLevel(ondra::log::Level::Debug);
  ondra::log::UseWriter([](std::string_view text) { logged.append(text); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string record = ondra::fuzz::PlantedText(data, size);
  logged.clear();
  ondra::wizard::session::SessionHooks hooks{
      .decryptPassword = [](const std::string&) -> ondra::Result<std::string> {
        return ondra::Fail("cannot decrypt");
      },
      .wizardLog = [](const std::string& line) { logged.append(line); },
  };
  auto loaded = ondra::wizard::session::DecodeSession(record, hooks);
  if (ondra::fuzz::ShowsPassword(logged)) __builtin_trap();
  // A loader that took a NUL byte stopped before the end of the record.
  if (loaded && record.find('\0') != std::string::npos) __builtin_trap();
  if (loaded) {
    auto text = ondra::wizard::session::FormatParams(ondra::wizard::session::StoreToJson(*loaded));
    if (text.empty()) __builtin_trap();
  }
  return 0;
}
