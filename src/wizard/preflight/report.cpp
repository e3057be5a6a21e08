#include "wizard/preflight/report.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tui/style/style.h"

namespace ondra::wizard::preflight {
namespace {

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
    if (!finding.addresses.empty()) check["addresses"] = finding.addresses;
    checks.push_back(std::move(check));
  }
  nlohmann::json document = {{"checks", std::move(checks)},
                             {"ok", report.Count(Status::Ok)},
                             {"warnings", report.Count(Status::Warning)},
                             {"errors", report.Count(Status::Error)},
                             {"passed", !report.Failed()}};
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace ondra::wizard::preflight
