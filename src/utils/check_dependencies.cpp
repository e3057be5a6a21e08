/*
 * Finds the tarrow command, offers to install it when it is absent, and judges whether its version
 * is one Ondra works with. Presence is decided by a search for the executable alone; the version
 * comes from running the tool under a time limit, and its trimmed output is then parsed and
 * compared. The checks that return a Result put the refusal into the error, while
 * IsTarrowVersionSupported logs it and answers just yes or no. The one piece of state kept here
 * between calls is the set of version texts already complained about, guarded by its own mutex.
 */
#include "utils/check_dependencies.h"

#include <cctype>
#include <mutex>
#include <set>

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

// A version is a few characters; more is some other output, kept to a line.
constexpr std::size_t kLongestShown = 40;

std::string Trimmed(std::string text) {
  // The cast is needed because isspace is undefined for negative values, which bytes above 0x7F
  // have where char is signed.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && isSpace(text[first])) ++first;
  return text.substr(first);
}

// A run that fails and a run that ends with a non-zero status both become errors, so output of a
// failed call is not taken for a version. With status 0 the text may still be anything, even
// empty; callers have to parse it.
Result<std::string> ReadTarrowVersion(std::chrono::milliseconds limit) {
  auto captured = platform::RunAndCapture(kTarrowCommand, {"--version"}, limit);
  if (!captured) return Fail(captured.error());
  if (captured->exitCode != 0) {
    return Fail(fmt::format("tarrow --version ended with status {}", captured->exitCode));
  }
  return Trimmed(std::move(captured->output));
}

// The tool's output as it may go into a message: no control character that
// could drive the terminal, and short.
std::string Shown(std::string_view version) {
  std::string shown;
  for (char c : version) {
    // Compared as a signed char, the bytes of a UTF-8 character would be below 0x20 and turn into
    // question marks.
    auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (shown.size() <= kLongestShown) return shown;
  // The cut steps back over UTF-8 continuation bytes so that no character is split: if a two-byte
  // character fills bytes 39 and 40, cut goes from 40 to 39 and the whole character is left out.
  std::size_t cut = kLongestShown;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

// A version beyond the range is not fixed by upgrading: the user is told
// which versions to install instead.
std::string UnsupportedMessage(std::string_view version) {
  auto parsed = SemVer::Parse(version);
  // Version 6.0.0 takes this branch; 3.16.0, or a text that does not parse, gets the upgrade
  // message below.
  if (parsed && *parsed >= *SemVer::Parse(kMaxTarrowVersion)) {
    return fmt::format(
        "Tarrow version {} is not supported: it is newer than this Ondra works with. Please "
        "install a Tarrow version from {} up to but not including {}, or an Ondra that supports "
        "Tarrow {}.",
        Shown(version), kMinTarrowVersion, kMaxTarrowVersion, Shown(version));
  }
  return fmt::format(
      "Tarrow version {} is not supported. Please upgrade to version {} up to but not "
      "including {}.",
      Shown(version), kMinTarrowVersion, kMaxTarrowVersion);
}

// FirstTime answers true the first time it is given a version text.
bool FirstTime(const std::string& version) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::lock_guard lock(mutex);
  // Testing and recording are one step under the lock, so two threads with the same text cannot
  // both get true.
  return seen.insert(version).second;
}

}  // namespace

bool CommandExists(const std::string& name) { return platform::FindExecutable(name).has_value(); }

bool CheckDependencies(bool force) {
  if (CommandExists(kTarrowCommand)) return true;
  if (force) {
    StartTarrowDownload();
    // The answer comes from a fresh search, so a download that left no command to be found gives
    // false.
    return CommandExists(kTarrowCommand);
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
    // The switch below reads *choice, so it relies on Fatal ending the process.
    log::Fatal("Error executing command. Error: {} Exiting...", choice.error().message());
  }
  switch (*choice) {
    case MenuChoice::Browser:
      // Opening the page installs nothing, so this choice ends in false even when it succeeds;
      // when it fails, the warning gives the address to open by hand.
      if (auto opened = OpenBrowser(addresses::kTarrowInstallDoc); !opened) {
        log::Warning("{}; the page is {}", opened.error().message(), addresses::kTarrowInstallDoc);
      }
      break;
    case MenuChoice::Download:
      StartTarrowDownload();
      return CommandExists(kTarrowCommand);
    case MenuChoice::Exit:
      break;
  }
  return false;
}

std::string TarrowNotInstalledAdvice() {
  return fmt::format(
      "Tarrow is not installed: install Tarrow (see {}) and make sure the tarrow command is on "
      "your PATH; or let a plan command download and install it with --force-tarrow, as in: "
      "ondra install parameters.json --force-tarrow",
      addresses::kTarrowInstallDoc);
}

std::string GetTarrowVersion(std::chrono::milliseconds limit) {
  auto version = ReadTarrowVersion(limit);
  if (!version) {
    log::Debug("error reading the Tarrow version: {}", version.error().message());
    return "";
  }
  return std::move(*version);
}

bool IsTarrowVersionSupported(const std::string& version) {
  // Empty is what GetTarrowVersion gives after a failed read, which it has already logged, so
  // nothing more is said here.
  if (version.empty()) return false;
  auto parsed = SemVer::Parse(version);
  if (!parsed) {
    if (FirstTime(version)) {
      log::Error("error parsing Tarrow version {}: {}", Shown(version), parsed.error().message());
    }
    return false;
  }
  if (TarrowVersionInRange(version)) return true;
  if (FirstTime(version)) log::Error("{}", UnsupportedMessage(version));
  return false;
}

Result<> CheckTarrowVersion(std::chrono::milliseconds limit) {
  if (auto version = SupportedTarrowVersion(limit); !version) return Fail(version.error());
  return {};
}

Result<std::string> SupportedTarrowVersion(std::chrono::milliseconds limit) {
  auto version = ReadTarrowVersion(limit);
  if (!version) {
    return Fail(
        fmt::format("cannot read the Tarrow version: {}. Ondra works with Tarrow {} up to but not "
                    "including {}.",
                    version.error().message(), kMinTarrowVersion, kMaxTarrowVersion));
  }
  // A text that does not parse is out of range too, so it is refused here as well.
  if (!TarrowVersionInRange(*version)) return Fail(UnsupportedMessage(*version));
  return version;
}

bool TarrowVersionInRange(const std::string& version) {
  auto parsed = SemVer::Parse(version);
  if (!parsed) return false;
  auto lowest = SemVer::Parse(kMinTarrowVersion);
  auto beyond = SemVer::Parse(kMaxTarrowVersion);
  // The range is half open: 3.17.0 and 5.9.9 pass, 6.0.0 does not. Both bounds are dereferenced
  // unchecked, so the constants must stay parseable.
  return *parsed >= *lowest && *parsed < *beyond;
}

}  // namespace ondra::utils
