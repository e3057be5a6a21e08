#include "utils/check_dependencies.h"

#include <cctype>

#include "base/addresses.h"
#include "base/semver.h"
#include "platform/console.h"
#include "platform/process.h"
#include "utils/log.h"
#include "utils/open_browser.h"
#include "utils/tarrow_install.h"

namespace ondra::utils {
namespace {

constexpr const char* kTarrowCommand = "tarrow";

}  // namespace

bool CommandExists(const std::string& name) { return platform::FindExecutable(name).has_value(); }

bool CheckDependencies(bool force) {
  if (CommandExists(kTarrowCommand)) return true;
  if (force) {
    StartTarrowDownload();
    return false;
  }
  if (!platform::IsTerminal(platform::Stream::In) || !platform::IsTerminal(platform::Stream::Out) ||
      !TarrowScreensLent()) {
    log::Info(
        "Tarrow is not installed: install Tarrow (see {}), make sure the tarrow command is on "
        "your PATH, then run this command again; or run it again with --force-tarrow to download "
        "and install Tarrow now.",
        addresses::kTarrowInstallDoc);
    return false;
  }
  auto choice = RunTarrowMenu();
  if (!choice) {
    log::Fatal("Error executing command. Error: {} Exiting...", choice.error().message());
  }
  switch (*choice) {
    case MenuChoice::Browser:
      if (auto opened = OpenBrowser(addresses::kTarrowInstallDoc); !opened) {
        log::Warning("{}; the page is {}", opened.error().message(), addresses::kTarrowInstallDoc);
      }
      break;
    case MenuChoice::Download:
      StartTarrowDownload();
      break;
    case MenuChoice::Exit:
      break;
  }
  return false;
}

std::string GetTarrowVersion() {
  auto captured = platform::RunAndCapture(kTarrowCommand, {"--version"});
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
