#pragma once

// The record a run leaves: its parameters written under "data/" as a
// success or a failure, or, when that folder refuses them, somewhere the
// user can still find them. Both the end of a run and a terminate signal
// during it write through here, so the console's first password is never
// lost with an unwritable data folder.

#include <string>
#include <string_view>

#include "wizard/common/data_store.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::runkit {

// Where a run's parameters were recorded: the absolute path of the file
// (empty when none could be written), and, when the record could not go to
// its place under "data/", why not. The problem never quotes the
// parameters.
struct RunRecord {
  std::string path;
  std::string problem;
};

// SaveRunRecord writes the parameter map of data to RunRecordPath(outcome,
// runFileName). When that fails (a "data" that is a file, a folder without
// write permission), the same file name is tried in the log file's folder,
// then in the user's home folder, so the run's parameters (for a successful
// installation, the console's first password) are never lost with it.
RunRecord SaveRunRecord(const DataStore& data, params::RunOutcome outcome,
                        const std::string& runFileName, const std::string& logFilePath);

// The record could not be written in the data folder: where it went, or
// that it went nowhere.
inline constexpr std::string_view kRecordMoved =
    "The parameters file could not be saved in the data folder ({}). It was saved here "
    "instead: {}";
inline constexpr std::string_view kRecordLost =
    "The parameters file could not be saved ({}), neither in the data folder nor in the log "
    "file's folder or your home folder.";

// RecordProblemLine tells, in the error style, where the record went when
// the data folder refused it; empty when there was no problem.
std::string RecordProblemLine(const std::string& problem, const std::string& path);

// AbsolutePath is the absolute form of a path, or empty (said on standard
// error) when there is none.
std::string AbsolutePath(const std::string& path);

}  // namespace ondra::wizard::runkit
