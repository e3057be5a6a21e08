#pragma once

// A run's answers as they leave the program: the parameters text handed to a
// plan on its command line, and the parameters file recorded under "data/"
// when the run ends (read back by the plan commands and the session list).

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard::params {

// A parameter is one of the three kinds a plan accepts. std::map keeps the
// keys in byte order, the order both forms are written in.
using ParamValue = std::variant<std::string, bool, std::vector<std::string>>;
using ParamMap = std::map<std::string, ParamValue>;

// The data-store keys that can become parameters.
inline constexpr std::array<std::string_view, 12> kParamKeys = {
    "download_mode",           "version",      "replica_host",       "primary_postgresql_host",
    "replica_postgresql_host", "primary_host", "dns_alt_names",      "console_password",
    "compiler_hosts",          "is_trial",     "managed_node_count", "disaster_recovery_enabled"};

// Keys that describe the shape of the run for the record but that the plans
// do not take.
inline constexpr std::array<std::string_view, 3> kRecordOnlyKeys = {
    "is_trial", "managed_node_count", "disaster_recovery_enabled"};

// BuildParamMap takes each parameter key of data holding a non-empty
// std::string, a bool (either value) or a non-empty std::vector<std::string>.
// Any other value, an empty one included, is left out: a plan treats an
// absent key as "not part of this installation".
ParamMap BuildParamMap(const DataStore& data);

// createParamsJSON removes kRecordOnlyKeys from params, then gives the rest as
// one line of compact JSON. A text that is not valid UTF-8 cannot be encoded:
// one line naming the key (never its value, which may be a password) goes to
// standard error and the result is empty.
std::string createParamsJSON(ParamMap& params);

// saveParamsFile writes params as the parameters file at path (SaveParams:
// folders 0700, the file 0600, written whole), unless a non-empty regular
// file of this user's exists under that name already: a record written
// first, by the termination handler for one, is kept as it is. A link or
// another user's file in its place is replaced, never written through. The error says why the
// record could not be written.
Result<> saveParamsFile(const ParamMap& params, const std::string& path);

// ToDataStore gives params in the data store's value types, for code that
// reads a parameter map as a DataStore (the progress bar's estimate).
DataStore ToDataStore(const ParamMap& params);

// RunFileName is the name a run's record carries: run ("install", "upgrade",
// "convert"), "_", the start time as YYYYMMDD_HHMMSS (local), ".json".
std::string RunFileName(std::string_view run, std::chrono::system_clock::time_point start);

enum class RunOutcome { kSucceeded, kFailed };

// RunRecordPath places a run's record under "data/", its name prefixed by
// the outcome: "data/success_install_20260122_105230.json".
std::string RunRecordPath(RunOutcome outcome, std::string_view runFileName);

}  // namespace ondra::wizard::params
