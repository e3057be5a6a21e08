/*
 * Appends timestamped lines to the log named in the data store, opening and closing the file
 * around each line so that no handle is kept between calls.
 */
#include "wizard/components/kx/utils/wizard_log.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/clock.h"
#include "platform/private_file.h"
#include "utils/log.h"

namespace ondra::wizard::session {

std::string LogFileName(const DataStore& data) {
  // Only a map of text to text is found here, which is the type NarrowConfig gives "config" when a
  // session is loaded.
  const auto* config = DataAs<std::map<std::string, std::string>>(data, "config");
  if (config == nullptr) return {};
  auto it = config->find("OndraLog");
  return it == config->end() ? std::string() : it->second;
}

void WriteToLog(const std::string& message, const DataStore& data) {
  AppendLogLine(LogFileName(data), message);
}

void AppendLogLine(const std::string& path, const std::string& message) {
  if (path.empty()) return;
  // Private like the debug log it shares: the lines carry host names.
  std::FILE* file = platform::OpenPrivateForAppend(path);
  if (file == nullptr) log::Fatal("error opening log file {}: {}", path, std::strerror(errno));
  const std::string line = fmt::format("{} {}\n", Rfc3339Now(), message);
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
    log::Fatal("error writing log file {}: {}", path, std::strerror(errno));
  }
  // Buffered bytes may reach the file only at the close, so a full disk can show up here after
  // fwrite has succeeded.
  if (std::fclose(file) != 0)
    log::Fatal("error closing log file {}: {}", path, std::strerror(errno));
}

}  // namespace ondra::wizard::session
