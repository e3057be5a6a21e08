#pragma once

// The pre-flight report as people and programs read it.

#include <string>

#include "wizard/preflight/preflight.h"

namespace ondra::wizard::preflight {

// ReportLines is one line per finding, grouped under a line naming the
// group: "  ok       <reason>", the status word padded so the reasons
// line up; with colour, the word in the status's colour.
std::string ReportLines(const Report& report, bool colour);

// ReportLinesWithin is ReportLines for a screen width columns wide: a
// reason too long goes on under its start, on lines indented as far, and
// a group name too long is wrapped.
std::string ReportLinesWithin(const Report& report, bool colour, int width);

// CountsLine is the last line: "9 ok, 1 warning, 2 errors".
std::string CountsLine(const Report& report);

// GroupCountsLines is one line per group with its counts ("This machine:
// 4 ok"), the counts of none left out.
std::string GroupCountsLines(const Report& report);

// ReportJson is the report as one JSON document: "checks" (group, check,
// status, reason, and a resolved host's "addresses"), "ok", "warnings",
// "errors" (the counts) and "passed" (no error).
std::string ReportJson(const Report& report);

}  // namespace ondra::wizard::preflight
