/*
 * Turns a finished pre-flight Report into text for a terminal or for another program. The line
 * forms walk the findings once and put a heading wherever the group differs from the finding
 * before, so findings of one group have to stand together or the heading repeats. The counts per
 * group are gathered by name instead and do not depend on that. Nothing here changes the report or
 * keeps state between calls.
 */
#include "wizard/preflight/report.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "tui/style/style.h"

namespace ondra::wizard::preflight {
namespace {

// The word is padded before it is coloured: colour codes would otherwise count toward the eight
// columns and the reasons would no longer line up.
std::string Word(Status status, bool colour) {
  std::string word = fmt::format("{:<8}", StatusWord(status));
  if (!colour) return word;
  const char* shade = status == Status::Ok ? "2" : status == Status::Warning ? "3" : "1";
  return tui::style::Style().Foreground(tui::style::Color(shade)).Render(word);
}

std::string Counted(int count, const char* one, const char* many) {
  return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

std::string ReportLinesWithin(const Report& report, bool colour, int width) {
  // Two blanks, the padded word and a blank stand before every reason.
  constexpr int kIndent = 11;
  const std::string indent(kIndent, ' ');
  // A width of 40 leaves 29 columns for the reason; at 11 or less the room stays 1, so Wrap never
  // gets zero or a negative width.
  const int room = std::max(1, width - kIndent);
  std::string text;
  const std::string* group = nullptr;
  for (const auto& finding : report.findings) {
    if (group == nullptr || *group != finding.group) {
      group = &finding.group;
      text += tui::style::Wrap(finding.group, std::max(1, width)) + "\n";
    }
    std::string reason = tui::style::Wrap(finding.reason, room);
    // Each search starts behind the indent just inserted: a break at 20 puts blanks at 21 to 31,
    // and the search goes on at 32.
    for (std::size_t at = reason.find('\n'); at != std::string::npos;
         at = reason.find('\n', at + 1 + indent.size())) {
      reason.insert(at + 1, indent);
    }
    text += "  " + Word(finding.status, colour) + " " + reason + "\n";
  }
  return text;
}

std::string GroupCountsLines(const Report& report) {
  std::vector<std::string> groups;
  for (const auto& finding : report.findings) {
    // A linear search keeps the groups in the order they first appear, which a sorted set would
    // lose.
    if (std::find(groups.begin(), groups.end(), finding.group) == groups.end()) {
      groups.push_back(finding.group);
    }
  }
  std::string text;
  for (const auto& group : groups) {
    std::vector<std::string> counts;
    for (Status status : {Status::Ok, Status::Warning, Status::Error}) {
      const auto count =
          std::count_if(report.findings.begin(), report.findings.end(),
                        [&](const Finding& f) { return f.group == group && f.status == status; });
      if (count == 0) continue;
      counts.push_back(status == Status::Ok ? Counted(static_cast<int>(count), "ok", "ok")
                       : status == Status::Warning
                           ? Counted(static_cast<int>(count), "warning", "warnings")
                           : Counted(static_cast<int>(count), "error", "errors"));
    }
    text += fmt::format("{}: {}\n", group, fmt::join(counts, ", "));
  }
  return text;
}

std::string ReportLines(const Report& report, bool colour) {
  std::string text;
  const std::string* group = nullptr;
  for (const auto& finding : report.findings) {
    if (group == nullptr || *group != finding.group) {
      group = &finding.group;
      text += finding.group + "\n";
    }
    text += "  " + Word(finding.status, colour) + " " + finding.reason + "\n";
  }
  return text;
}

std::string CountsLine(const Report& report) {
  return fmt::format("{}, {}, {}", Counted(report.Count(Status::Ok), "ok", "ok"),
                     Counted(report.Count(Status::Warning), "warning", "warnings"),
                     Counted(report.Count(Status::Error), "error", "errors"));
}

std::string ReportJson(const Report& report) {
  nlohmann::json checks = nlohmann::json::array();
  for (const auto& finding : report.findings) {
    nlohmann::json check = {{"group", finding.group},
                            {"check", finding.check},
                            {"status", StatusWord(finding.status)},
                            {"reason", finding.reason}};
    // Without addresses the key is left out, so a reader has to expect it missing rather than
    // empty.
    if (!finding.addresses.empty()) check["addresses"] = finding.addresses;
    checks.push_back(std::move(check));
  }
  nlohmann::json document = {{"checks", std::move(checks)},
                             {"ok", report.Count(Status::Ok)},
                             {"warnings", report.Count(Status::Warning)},
                             {"errors", report.Count(Status::Error)},
                             {"passed", !report.Failed()}};
  // Invalid UTF-8 in a reason or name becomes the replacement character; the default handler would
  // throw and no report would come out.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace ondra::wizard::preflight
