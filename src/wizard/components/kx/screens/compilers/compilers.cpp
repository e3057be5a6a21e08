#include "wizard/components/kx/screens/compilers/compilers.h"

#include <fmt/format.h>

#include "wizard/common/data_numbers.h"
#include "wizard/components/kx/screens/compilers/texts.h"

namespace ondra::wizard::screens::compilers {

namespace {

// Counts come back from a resumed session as doubles: read as whole numbers
// either way.
int64_t PlannedCount(const DataStore& received) {
  // After both ways of sizing, the one taken last decides, as on the
  // planning summary.
  if (const bool* calculated = DataAs<bool>(received, "compilerCalculation")) {
    const char* key = *calculated ? "p1_suggested_compiler_count" : "p1_compiler_count";
    return DataInt(received, key).value_or(0);
  }
  if (auto suggested = DataInt(received, "p1_suggested_compiler_count")) return *suggested;
  return DataInt(received, "p1_compiler_count").value_or(0);
}

}  // namespace

std::string Intro(const DataStore& received) {
  const int64_t count = PlannedCount(received);
  std::string text = count > 0 ? fmt::format(fmt::runtime(kCountIntro), count, count > 1 ? "s" : "")
                               : std::string(kOptionalIntro);
  return text + kEnterIntro;
}

HostListSpec Spec() {
  return {
      .title = kTitle,
      .listKey = kListKey,
      .extraKeys = {"p1_compiler_count", "p1_suggested_compiler_count", "compilerCalculation"},
      .intro = Intro,
      .placeholder = kPlaceholder,
      .charLimit = kCharLimit,
      .invalidLinesLead = kInvalidLines,
      .tooLongLead = kTooLong,
      .noValidLine = kNoValidLine,
      .addAnotherHint = kAddAnother,
      .helpPage = HelpAsset(kHelpAsset),
  };
}

}  // namespace ondra::wizard::screens::compilers
