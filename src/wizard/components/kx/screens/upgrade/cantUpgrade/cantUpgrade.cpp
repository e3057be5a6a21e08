/*
 * Runs a dead-end screen with two pages, the list of carried releases and the details of the
 * installation, switched by one flag. Init asks for the stored values, and Update takes the
 * program's version from the reply, since the main page names it. Keys are matched here directly
 * instead of through the chrome's key handling. View draws the main page in ever tighter forms
 * until one fits the terminal's height.
 */
#include "wizard/components/kx/screens/upgrade/cantUpgrade/cantUpgrade.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/addresses.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/cantUpgrade/texts.h"

namespace ondra::wizard::screens::upgrade::cantUpgrade {

Model::Model(details installed, std::vector<version::Release> releases)
    : currentInstallInfo(std::move(installed)), chrome({}, true), versions(std::move(releases)) {}

Model NewModel(details installed, std::vector<version::Release> releases) {
  return Model(std::move(installed), std::move(releases));
}

tui::Cmd Model::Init() {
  return tui::Batch({tui::ClearScreen(), GetDataCmd({kToggledControlsKey, "config"})});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  // A reply with stored data carries no key, so it ends here. If "config" or its "ondra_version"
  // is absent, ondraVersion keeps its earlier value.
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.chrome.Apply(msg);  // the full-help flag
    using Config = std::map<std::string, std::string>;
    if (const auto* config = DataAs<Config>(received->Values, "config")) {
      if (auto it = config->find("ondra_version"); it != config->end()) {
        next.ondraVersion = it->second;
      }
    }
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  // This test comes before the others because any key closes the details: there, "ctrl+e" only
  // returns to the main page and a second press leaves.
  if (next.detailsDisplayed) {
    next.detailsDisplayed = false;
    return {next, {}};
  }
  if (key->key == "ctrl+d") {
    next.detailsDisplayed = true;
    return {next, {}};
  }
  if (key->key == "ctrl+e") return {next, GoToWarningScreenCmd()};
  if (key->key == "ctrl+k") {
    next.chrome.help.SetShowAll(!next.chrome.help.ShowAll());
    // The flag is flipped first, so that ToggleState saves the new value.
    return {next, SaveDataCmd(next.chrome.ToggleState())};
  }
  return {next, {}};
}

namespace {

constexpr int kTightest = 3;

// Every release carried is older than the installed one; one that reads as
// the same release (or does not read at all) is only not newer.
bool AllOlder(std::string_view installed, const std::vector<version::Release>& releases) {
  // On an empty list all_of gives true, so the page would then say "older than".
  return std::all_of(releases.begin(), releases.end(), [&](const version::Release& release) {
    return version::IsNewerRelease(release.name, installed);
  });
}

// The text without its blank lines.
std::string WithoutBlankLines(const std::string& text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Only lines with no characters at all are dropped; one made of spaces stays. Each line kept
    // ends in a break, even if the last had none: "a\n\nb" becomes "a\nb\n".
    if (end > start) out += text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace

// Each step of tightness adds one saving: 0 gives a release two lines, 1 gives it one line, 2 also
// drops the blank lines, and 3 also puts all releases on a single line.
std::string Model::mainPage(int width, int tightness) const {
  std::string text = kUnable;
  const bool older = AllOlder(currentInstallInfo.kx_version, versions);
  text += fmt::format(fmt::runtime(kComparison), ondraVersion, older ? kOlder : kNotNewer);
  std::string available = fmt::format(fmt::runtime(kAvailable), ondraVersion);
  if (tightness < kTightest) {
    text += available;
    for (const auto& release : versions) {
      text += fmt::format(fmt::runtime(tightness == 0 ? kRelease : kReleaseLine), release.name,
                          release.releaseDate);
    }
  } else {
    std::vector<std::string> items;
    for (const auto& release : versions) {
      items.push_back(fmt::format(fmt::runtime(kReleaseItem), release.name, release.releaseDate));
    }
    // kAvailable ends in a line break, which would otherwise stand between the heading and the
    // colon that leads into the list.
    available.pop_back();  // its line break
    text += fmt::format("{}: {}\n", available, fmt::join(items, ", "));
  }
  text += fmt::format(fmt::runtime(kDownload), addresses::kOndraDownloadsPage);
  // The CTRL+D hint is appended after wrapping, so it keeps its own line breaks and is not fitted
  // to the width.
  std::string page = tui::style::Wrap(text, width) + kViewDetails;
  // Blank lines go last, when the whole page is assembled, because the texts bring their own blank
  // lines with them.
  return tightness >= 2 ? WithoutBlankLines(page) : page;
}

std::string Model::detailsPage() const {
  const details& info = currentInstallInfo;
  std::string text = fmt::format(fmt::runtime(kVersionLine), info.kx_version);
  text += fmt::format(fmt::runtime(kConvertLine), info.convert_required ? "yes" : "no");
  text += fmt::format(fmt::runtime(kPrimaryLine), info.primary_host);
  // The optional hosts are printed only when known; a label without a value would look like a host
  // without a name.
  if (!info.replica_host.empty())
    text += fmt::format(fmt::runtime(kReplicaLine), info.replica_host);
  if (!info.compilers.empty()) {
    text += fmt::format(fmt::runtime(kCompilersLine), fmt::join(info.compilers, ", "));
  }
  if (!info.primary_postgresql_host.empty()) {
    text += fmt::format(fmt::runtime(kDatabaseLine), info.primary_postgresql_host);
  }
  if (!info.replica_postgresql_host.empty()) {
    text += fmt::format(fmt::runtime(kDatabaseReplicaLine), info.replica_postgresql_host);
  }
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  // Outside the workflow's steps now: the progress shows as interrupted.
  std::string title = GetTitle(kTitle, -1, -1, size.width);
  if (detailsDisplayed) return PrintWithLayout(title, detailsPage(), kReturn, size);
  // On a short terminal the page gives up its blank lines and spreads the
  // releases less, so that the address, the CTRL+D hint and the exit key
  // stay on the screen.
  std::string view;
  for (int tightness = 0; tightness <= kTightest; ++tightness) {
    // The whole layout is measured, not the page alone, since the title and help line take rows
    // too.
    view = PrintWithLayout(title, mainPage(size.width, tightness), kHelp, size);
    // A view with n line breaks takes n + 1 rows, so on 24 rows up to 23 breaks fit. If no form
    // fits, the loop ends with the tightest one.
    if (std::count(view.begin(), view.end(), '\n') < size.height) break;
  }
  return view;
}

}  // namespace ondra::wizard::screens::upgrade::cantUpgrade
