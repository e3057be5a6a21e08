#include "utils/check_dependencies.h"

#include <cctype>

#include "base/semver.h"
#include "platform/process.h"
#include "utils/log.h"

namespace ondra::utils {
namespace {

constexpr const char* kTarrow = "tarrow";

}  // namespace

bool CommandExists(const std::string& name) { return platform::FindExecutable(name).has_value(); }

bool CheckDependencies(bool /*force*/) {
  if (CommandExists(kTarrow)) return true;
  log::Info(
      "Tarrow is not installed: install Tarrow, make sure the tarrow command is on your PATH, "
      "then run this command again.");
  return false;
}

std::string GetTarrowVersion() {
  auto captured = platform::RunAndCapture(kTarrow, {"--version"});
  if (!captured) return "";
  std::string text = captured->output;
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && isSpace(text[first])) ++first;
  return text.substr(first);
}

bool IsTarrowVersionSupported(const std::string& version) {
  if (version.empty()) return false;
  auto parsed = SemVer::Parse(version);
  if (!parsed) {
    log::Error("error parsing Tarrow version {}: {}", version, parsed.error().message());
    return false;
  }
  if (TarrowVersionInRange(version)) return true;
  log::Error(
      "Tarrow version {} is not supported. Please upgrade to version {} up to but not "
      "including {}.",
      version, kMinTarrowVersion, kMaxTarrowVersion);
  return false;
}

bool TarrowVersionInRange(const std::string& version) {
  auto parsed = SemVer::Parse(version);
  if (!parsed) return false;
  auto lowest = SemVer::Parse(kMinTarrowVersion);
  auto beyond = SemVer::Parse(kMaxTarrowVersion);
  return *parsed >= *lowest && *parsed < *beyond;
}

}  // namespace ondra::utils
