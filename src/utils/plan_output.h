#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace ondra::utils {

// InfraSummary is the value printed by the task installer::get_infra_summary.
// Absent keys read as empty text, an empty list or false.
struct InfraSummary {
  std::string kx_version;
  std::string primary_host;
  std::string replica_host;
  std::vector<std::string> compilers;
  std::string primary_postgresql_host;
  std::string replica_postgresql_host;
  bool convert_required = false;
};

// LogJSON is one result of a plan run printed with "--format json".
struct LogJSON {
  std::string target;
  std::string action;
  std::string object;
  std::string status;
  InfraSummary value;
};

// FromPlanOutput decodes an output line holding a JSON array of exactly one
// result. Errors: "error unmarshalling plan output JSON: <cause>" (not JSON,
// nested or sized beyond the limits of json_input.h, or a key of the wrong
// type; the cause never quotes the line) and "expected get infra summary to
// return a single object".
Result<LogJSON> FromPlanOutput(std::string_view line);

// The same with every secret masked (MaskKnownSecrets) in each text of the
// record. The line itself may be masked already, but a tool may write a
// password with JSON escapes ("\"", "\u0041") that only decoding turns back
// into the password.
Result<LogJSON> FromPlanOutput(std::string_view line, const std::vector<std::string>& secrets);

// PlanLogLine is how a run screen writes an output line to its log file: the
// local RFC 3339 time, a blank and the line, cleaned of colour sequences and
// control white space, then one line end.
std::string PlanLogLine(std::string_view line);

// AppendPlanLogLine appends the same for a line with a time already taken
// (Rfc3339Now), so lines that arrive together share one reading of the clock.
void AppendPlanLogLine(std::string& out, std::string_view time, std::string_view line);

}  // namespace ondra::utils
