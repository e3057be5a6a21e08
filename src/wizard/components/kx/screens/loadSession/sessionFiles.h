#pragma once

// Where earlier sessions can be resumed from: the last session file in the
// working directory and the run records under "./data".

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard::screens::loadSession {

inline constexpr const char* kLastSessionPath = ".lastsession";
inline constexpr const char* kLastSessionName = "Last session";
inline constexpr const char* kRecordsFolder = "./data";
// Older run records stay on disk but are not offered.
inline constexpr std::size_t kMaxRecords = 10;

// One row of the session list: the text shown and the file it loads.
struct SessionEntry {
  std::string name;
  std::string filepath;
  bool operator==(const SessionEntry&) const = default;
};

// IsRecordName: ending in ".json" with a name before it (a bare ".json"
// would show as an empty row).
bool IsRecordName(std::string_view fileName);

// ListRecords gives the regular files of `folder` with record names, newest
// first (ties by name, so the order is stable), at most kMaxRecords. Folders
// and other non-files named like records are skipped: they cannot be loaded.
// A missing folder has no records; one that exists but cannot be read is an
// error.
Result<std::vector<SessionEntry>> ListRecords(const std::string& folder);

// LastSessionExists: the last session file is a regular file in the working
// directory.
bool LastSessionExists();

// ListSessions gives what the session list offers from the working
// directory: the last session first, then ListRecords(kRecordsFolder).
Result<std::vector<SessionEntry>> ListSessions();

// Where loading a session leads. An empty workflow means the screen below
// (the installation type) stays, with the loaded answers stored.
struct Resume {
  std::string workflow;
  bool toRelease = false;  // jump to the release screen after selecting
  bool operator==(const Resume&) const = default;
};

inline constexpr const char* kInstallWorkflow = "kxInstall";
inline constexpr const char* kUpgradeWorkflow = "kxUpgrade";
// The step that opens the installation workflow's second stage.
inline constexpr const char* kReleaseScreen = "version";

// ResumeRecord decides by the second "_"-separated part of a run record's
// path: "install", "upgrade" or "convert". A path without one stays.
Resume ResumeRecord(std::string_view path);

// ResumeLastSession decides by the loaded session itself: its "workflow",
// and the release screen when the planning stage was already answered (a
// try-out goal or a stated compiler count). A workflow name the wizard does
// not know stays, rather than selecting a workflow with no screens.
Resume ResumeLastSession(const DataStore& loaded);

}  // namespace ondra::wizard::screens::loadSession
