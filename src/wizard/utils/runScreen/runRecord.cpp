/*
 * Writes a run's parameters to a file and words the message shown when they could not go to their
 * usual place. The save tries the record path first, then fallback folders in order, and returns
 * the path that worked with the first error. An empty problem means the first attempt succeeded,
 * and the message function relies on that.
 */
#include "wizard/utils/runScreen/runRecord.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/directory.h"
#include "platform/user.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::runkit {

namespace {

std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The path is resolved against the current directory, and the file need not exist.
std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) {
    std::fprintf(stderr, "error finding the absolute path of %s: %s\n", path.c_str(),
                 error.message().c_str());
    std::fflush(stderr);
    return {};
  }
  // With the system's own separators, as a Windows user reads a path.
  return absolute.make_preferred().string();
}

RunRecord SaveRunRecord(const DataStore& data, params::RunOutcome outcome,
                        const std::string& runFileName, const std::string& logFilePath) {
  const params::ParamMap values = params::BuildParamMap(data);
  const std::string path = params::RunRecordPath(outcome, runFileName);
  auto saved = params::saveParamsFile(values, path);
  if (saved) return {AbsolutePath(path), ""};

  // The first error is kept even when a fallback works, so the user learns why the file moved.
  RunRecord record{"", saved.error().message()};
  std::vector<std::string> folders;
  if (!logFilePath.empty()) folders.push_back(platform::ParentPath(logFilePath));
  if (std::string home = platform::HomeDirectory(); !home.empty()) folders.push_back(home);
  for (const auto& folder : folders) {
    std::string instead = platform::JoinPath(folder, BaseName(path));
    // The first folder that accepts the file ends the search. If none does, the path stays empty,
    // which selects the "lost" message below.
    if (params::saveParamsFile(values, instead)) {
      record.path = AbsolutePath(instead);
      break;
    }
  }
  return record;
}

std::string RecordProblemLine(const std::string& problem, const std::string& path) {
  if (problem.empty()) return {};
  // The moved text fills its two places in order, the problem and then the path.
  return ErrorStyle(path.empty() ? fmt::format(fmt::runtime(kRecordLost), problem)
                                 : fmt::format(fmt::runtime(kRecordMoved), problem, path));
}

}  // namespace ondra::wizard::runkit
