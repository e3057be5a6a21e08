#include "cmd/debug.h"

#include "platform/private_file.h"
#include "utils/log.h"

namespace ondra::cmd {

void toggleDebug(Command& command) {
  if (!GlobalFlags().debug) {
    log::SetLevel(log::Level::Info);
    log::SetFormat(log::Format::Plain);
    return;
  }
  log::SetLevel(log::Level::Debug);
  if (command.use != "wizard") {
    log::Info("Debug logs enabled");
    log::SetFormat(log::Format::KeyValueDefault);
    return;
  }
  // The wizard's terminal belongs to its screens: even the first debug line
  // goes to the log file.
  std::FILE* file = platform::OpenPrivateForAppend(LogFileName());
  if (file == nullptr) {
    log::Info("Debug logs enabled");
    log::Warning("Failed to open log file");
    return;
  }
  log::UseFile(file);
  log::SetFormat(log::Format::TimeMessage);
  log::Info("Debug logs enabled");
}

}  // namespace ondra::cmd
