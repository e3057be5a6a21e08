#include "wizard/components/kx/screens/compilers/compilers.h"

#include <fmt/format.h>

#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/compilers/texts.h"

namespace ondra::wizard::screens::compilers {

namespace {

HostListSpec Spec() {
  HostListSpec spec;
  spec.title = kTitle;
  spec.listKey = kListKey;
  spec.extraKeys = {"p1_compiler_count", "p1_suggested_compiler_count", "compilerCalculation"};
  spec.placeholder = kPlaceholder;
  spec.charLimit = kCharLimit;
  spec.invalidLinesLead = kInvalidLines;
  spec.addAnotherHint = kAddAnother;
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : screen(Spec()) {}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return screen.Init(); }

DataStore Model::dataToSave() const { return screen.DataToSave(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  HostListUpdate update = next.screen.Update(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // Counts come back from a resumed session as doubles: read as whole
    // numbers either way.
    if (auto planned = DataInt(received->Values, "p1_compiler_count")) {
      next.compilerCount = *planned;
    }
    if (auto suggested = DataInt(received->Values, "p1_suggested_compiler_count")) {
      next.compilerCount = *suggested;
    }
    // After both ways of sizing, the one taken last decides, as on the
    // planning summary.
    if (const bool* calculated = DataAs<bool>(received->Values, "compilerCalculation")) {
      const char* key = *calculated ? "p1_suggested_compiler_count" : "p1_compiler_count";
      next.compilerCount = DataInt(received->Values, key).value_or(0);
    }
  }
  if (update.checked && next.screen.validLines.empty()) {
    next.validation = true;
    update.cmd = {};
  }
  return {next, update.cmd};
}

std::string Model::intro() const {
  std::string text = compilerCount > 0 ? fmt::format(fmt::runtime(kCountIntro), compilerCount,
                                                     compilerCount > 1 ? "s" : "")
                                       : std::string(kOptionalIntro);
  return text + kEnterIntro;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string extra = validation ? ErrorStyle(kNoValidLine) : std::string();
  return screen.View(intro(), extra, size);
}

}  // namespace ondra::wizard::screens::compilers
