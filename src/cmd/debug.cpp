#include "cmd/debug.h"

#include "platform/private_file.h"
#include "utils/log.h"

namespace ondra::cmd {

void toggleDebug(Command& command) {
  if (!GlobalFlags().debug) {
    command.silenceErrors = true;
    log::SetLevel(log::Level::Info);
    log::SetFormat(log::Format::Plain);
    return;
  }
  log::SetLevel(log::Level::Debug);
  log::Info("Debug logs enabled");
  if (command.use != "wizard") {
    log::SetFormat(log::Format::KeyValueDefault);
    return;
  }
  std::FILE* file = platform::OpenPrivateForAppend(LogFileName());
  if (file == nullptr) {
    log::Warning("Failed to open log file");
    return;
  }
  log::UseFile(file);
  log::SetFormat(log::Format::TimeMessage);
}

}  // namespace ondra::cmd
