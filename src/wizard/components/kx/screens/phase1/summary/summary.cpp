/*
 * Turns the stored planning answers into a list of servers with a total, or into a fixed text for
 * a trial. Init asks for the data, Update rebuilds the list when it arrives, and the views only
 * print what Update left in the model. Until then the model counts as no trial and its list is
 * empty.
 */
#include "wizard/components/kx/screens/phase1/summary/summary.h"

#include <climits>
#include <vector>

#include <fmt/format.h>

#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/summary/texts.h"

namespace ondra::wizard::screens::phase1::summary {

namespace {

// Zero would get no "s" either, but the callers pass only counts of 1 or more.
const char* Plural(long long count) { return count > 1 ? "s" : ""; }

// Only counts from a hand-edited session file get near the limit.
long long AddCapped(long long total, long long count) {
  long long sum = 0;
  // The total starts at 1 and only positive counts are added, so an overflow can only go upward
  // and the maximum is the right cap.
  return __builtin_add_overflow(total, count, &sum) ? LLONG_MAX : sum;
}

std::vector<long long> CompilerCounts(const DataStore& data) {
  long long stated = DataWholeNumber(data, "p1_compiler_count").value_or(0);
  long long suggested = DataWholeNumber(data, "p1_suggested_compiler_count").value_or(0);
  // With 3 stated and 2 suggested, true gives {2}, false gives {3}, and a missing flag gives {3,
  // 2}, which adds 5 to the total.
  if (const bool* calculated = DataAs<bool>(data, "compilerCalculation")) {
    return {*calculated ? suggested : stated};
  }
  return {stated, suggested};
}

}  // namespace

// With an own database, disaster recovery and 3 compilers, the total is 2 + 2 + 3 = 7.
std::string setSummary(const DataStore& data) {
  const long long nodes = ManagedNodeCount(data);
  const bool ownDatabase = nodes >= kDatabaseNodes;
  std::string list = "1 primary server\n";
  long long total = 1;
  if (ownDatabase) {
    list += "1 database server\n";
    total = 2;
  }
  if (DataIsTrue(data, "disaster_recovery_enabled")) {
    list += "1 primary server replica\n";
    ++total;
    if (ownDatabase) {
      list += "1 database server replica\n";
      ++total;
    }
  }
  // Below this threshold a compiler count still in the data is ignored.
  if (nodes >= kCompilerNodes) {
    for (long long count : CompilerCounts(data)) {
      // A missing count arrives here as 0; a negative one would lower the total.
      if (count <= 0) continue;
      list += fmt::format("{} compiler{}\n", count, Plural(count));
      total = AddCapped(total, count);
    }
  }
  list += fmt::format("Total = {} KX infrastructure node{}\n\n", total, Plural(total));
  return list;
}

Model::Model() : chrome({"Back", "Exit"}) {
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = ChromeDataKeys();
  // A key that setSummary or Update starts to read belongs in this list too.
  keys.insert(keys.end(),
              {"disaster_recovery_enabled", "is_trial", "managed_node_count", "p1_compiler_count",
               "p1_suggested_compiler_count", "compilerCalculation"});
  return GetDataCmd(std::move(keys));
}

DataStore Model::dataToSave() const { return chrome.ToggleState(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  // The help bar keeps the width it was built with.
  if (tui::MsgAs<tui::WindowSizeMsg>(msg)) return {*this, {}};
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.isTrial = DataIsTrue(received->Values, "is_trial");
    // A trial needs no list, as body() then leaves the summary out.
    if (!next.isTrial) next.summary = setSummary(received->Values);
    return {next, tui::ClearScreen()};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  // Taken before HandleKey, which may flip it; the comparison below tells that key from other
  // handled ones.
  const bool showedAll = next.chrome.help.ShowAll();
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      // In sequence, so that the save comes before the move.
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), NextScreenCmd()})};
    case ChromeKey::Back:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), PrevScreenCmd()})};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:
      // Stored at once: the flag is shared by every screen, and this one
      // has no answer of its own to carry it.
      if (next.chrome.help.ShowAll() != showedAll) return {next, SaveDataCmd(next.dataToSave())};
      return {next, {}};
    case ChromeKey::Unhandled:
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::title() const {
  return std::string(kHeader) + (isTrial ? kTrialTitle : kPlanTitle);
}

std::string Model::body() const {
  if (isTrial) return std::string(kTrialBody) + "\n\n" + kPressEnter;
  // The summary ends with its own blank line, so none is added before the outro.
  return std::string(kPlanIntro) + "\n\n" + summary + kPlanOutro + "\n\n" + kPressEnter;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(title(), size);
  return chrome.View(title(), body(), size);
}

}  // namespace ondra::wizard::screens::phase1::summary
