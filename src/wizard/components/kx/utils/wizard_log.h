#pragma once

#include <string>

#include "wizard/common/data_store.h"

namespace ondra::wizard::session {

// LogFileName is the wizard log named by the data store's "config" map
// (entry "OndraLog"); empty when there is none.
std::string LogFileName(const DataStore& data);

// WriteToLog appends "<local RFC 3339 time> <message>\n" to the wizard log,
// opening and closing the file for this one line. A log that cannot be
// opened, written or closed ends the process (fatal). With no log named
// (a wizard started without one, or a session whose "config" was damaged)
// there is nowhere to write and the line is dropped.
void WriteToLog(const std::string& message, const DataStore& data);

// AppendLogLine is WriteToLog for a log named directly (the session loader's
// log hook, which has no data store at hand).
void AppendLogLine(const std::string& path, const std::string& message);

}  // namespace ondra::wizard::session
