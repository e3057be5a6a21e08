/*
 * Recommends a number of compilers from three number fields and keeps it current while the user
 * types. Update copies the model, lets the chrome judge the key, moves the focus if asked, passes
 * the message to the focused field and then recomputes from all three. The recommendation is thus
 * always derived from the fields, and Continue relies on the value left by the previous message.
 * Leaving in any direction saves before it moves.
 */
#include "wizard/components/kx/screens/phase1/compilerCalulation/compilerCalulation.h"

#include <array>

#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/compilerCalulation/texts.h"

namespace ondra::wizard::screens::phase1::compilercalculation {

namespace {

// Catalog compiling per node, in the estimate's own units.
constexpr long long kNodeFactor = 10;
constexpr long long kSecondsPerMinute = 60;
// The headroom added to the bare estimate, in per cent.
constexpr long long kHeadroomPercent = 30;

// Cannot be mistaken for a result, since real recommendations are at least 1.
constexpr long long kNoRecommendation = -1;

}  // namespace

// For 5000 nodes, 4 cores and 30 minutes: the work is 50000, one compiler takes 4 × 30 × 60 =
// 7200, the quotient is 6, the headroom 180 / 100 = 1, and the result 7.
long long recommendedCompilers(long long nodes, long long cores, long long interval) {
  // Rules out a zero divisor before the division below.
  if (cores == 0 || interval == 0) return kNoRecommendation;
  long long perCompiler = 0;
  long long work = 0;
  // Each builtin returns true on overflow, and the || stops at the first one, so a wrapped product
  // is never used.
  if (__builtin_mul_overflow(cores, interval, &perCompiler) ||
      __builtin_mul_overflow(perCompiler, kSecondsPerMinute, &perCompiler) ||
      __builtin_mul_overflow(nodes, kNodeFactor, &work)) {
    return kNoRecommendation;
  }
  // The divisor is at least 60 in size, so the quotient cannot overflow.
  long long compilers = work / perCompiler;
  // Small sites land here: 100 nodes with 4 cores and 30 minutes give 1000 / 7200 = 0, raised to
  // 1.
  if (compilers <= 0) compilers = 1;
  long long headroom = 0;
  long long result = 0;
  // Multiplying before dividing keeps the percentage, as 30 / 100 alone would be 0 in whole
  // numbers. Below 4 compilers the headroom still rounds down to nothing: 3 × 30 / 100 = 0.
  if (__builtin_mul_overflow(compilers, kHeadroomPercent, &headroom) ||
      __builtin_add_overflow(compilers, headroom / 100, &result)) {
    return kNoRecommendation;
  }
  return result;
}

Model::Model() : chrome({"UpDownNav", "Continue", "Back", "Exit"}) {
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  // The blink starts with Init's command; Focus's own only asks for it again.
  static_cast<void>(nodesCount.Focus());
  suggestedCompilerCount =
      recommendedCompilers(nodesCount.Number(), cpuCores.Number(), agentInterval.Number());
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = ChromeDataKeys();
  keys.emplace_back("p1_suggested_compiler_count");
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

DataStore Model::dataToSave() const {
  DataStore values = chrome.ToggleState();
  values["p1_suggested_compiler_count"] = CountForStore(suggestedCompilerCount);
  return values;
}

NumberField& Model::focused() {
  // The order must match the numbering of focus_. The reference points into this very object, so
  // Update calls it on its copy.
  std::array<NumberField*, 3> fields = {&nodesCount, &cpuCores, &agentInterval};
  return *fields[static_cast<size_t>(focus_)];
}

tui::Cmd Model::moveFocus(int step) {
  focused().Blur();
  // The added 3 keeps the index valid going up from the first field: (0 - 1 + 3) % 3 = 2, where a
  // plain -1 % 3 would be -1. Blur has to come before this line, because focused() depends on
  // focus_.
  focus_ = (focus_ + step + 3) % 3;
  return focused().Focus();
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  // Stored data concerns only the chrome here, so the reply stops before it reaches a field.
  if (tui::MsgAs<ReceiveDataMsg>(msg) != nullptr) return {next, {}};

  tui::Cmd cmd;
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    const bool helpWasShown = next.chrome.helpDisplayed;
    switch (next.chrome.HandleKey(*key)) {
      case ChromeKey::Continue:
        if (next.suggestedCompilerCount == kNoRecommendation) {
          next.validation = true;
        } else {
          cmd = tui::Sequence({SaveDataCmd(next.dataToSave()), NextScreenCmd()});
        }
        break;
      case ChromeKey::Back:
        cmd = tui::Sequence({SaveDataCmd(next.dataToSave()), PrevScreenCmd()});
        break;
      case ChromeKey::Exit:
        cmd = tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()});
        break;
      case ChromeKey::Handled:
        if (helpWasShown) return {next, {}};
        break;
      case ChromeKey::Unhandled:
        // The focus moves first, so the same key message is then handed to the newly focused
        // field.
        if (key->key == "down") cmd = next.moveFocus(1);
        if (key->key == "up") cmd = next.moveFocus(-1);
        break;
    }
  }
  // Runs for non-key messages too, which is how the cursor's blink reaches the field. The
  // recomputation must follow it, or the shown count would lag one key behind.
  tui::Cmd fieldCmd = next.focused().Update(msg);
  next.suggestedCompilerCount = recommendedCompilers(
      next.nodesCount.Number(), next.cpuCores.Number(), next.agentInterval.Number());
  return {next, tui::Batch({cmd, fieldCmd})};
}

std::string Model::body() const {
  std::string text = kIntro;
  text += kNodesLabel + nodesCount.View() + "\n";
  text += kCoresLabel + cpuCores.View() + "\n";
  text += kIntervalLabel + agentInterval.View() + "\n\n";
  text += kResultLabel;
  // Without a recommendation the label stands alone, so -1 is never shown.
  if (suggestedCompilerCount != 0 && suggestedCompilerCount != kNoRecommendation) {
    text += std::to_string(suggestedCompilerCount);
  }
  if (validation) text += "\n" + ErrorStyle(kFieldsError);
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(kTitle, size);
  return chrome.View(kTitle, body(), size);
}

}  // namespace ondra::wizard::screens::phase1::compilercalculation
