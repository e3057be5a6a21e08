#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/texts.h"

namespace ondra::wizard::screens::upgrade::convertProgress {

std::vector<std::string> DataKeys() { return {std::begin(kDataKeys), std::end(kDataKeys)}; }

runkit::RunLook ConversionLook() {
  runkit::RunLook look;
  look.title = kTitle;
  look.headline = kHeadline;
  look.keys = DataKeys;
  look.stopQuestion = kStopQuestion;
  look.runNoun = kRunNoun;
  look.milestones = runkit::ConversionMilestones();
  look.barSteps = kConversionSteps;
  look.barMargin = 36;
  look.runLineColumns = 32;
  look.stepsFromData = true;
  look.errorHelp = kErrorHelp;
  // The conversion leaves no record of a run cut short: it is simply run
  // again.
  look.recordsOnSignal = false;
  // A new size is drawn with the next frame; the screen is not cleared.
  look.clearOnResize = false;
  return look;
}

Model::Model() : RunPageModel(ConversionLook()) {}

Model NewModel() { return Model(); }

tui::Cmd Model::Begin() {
  std::string paramsText = run.ParamsText();
  if (paramsText.empty()) {
    // Only a host name that is not UTF-8 gets here. Running the plan
    // without its hosts would convert the wrong thing; the failure screen
    // lets the user go back or leave instead.
    tui::Model failure = convertFail::NewModel({kUnencodable}, "", "");
    return GotoSubscreenCmd(failure);
  }
  return run.StartPlan(kPlan, {"--params", std::move(paramsText)}, kRunName);
}

tui::Cmd Model::Outcome(runkit::RunEnd end) {
  runkit::RunRecord record = run.Record(end);
  if (end.exitCode == 0) return NextScreenCmd();
  tui::Model failure =
      convertFail::NewModel(end.fullLog.Lines(), run.LogFilePath(), record.path, record.problem);
  return GotoSubscreenCmd(failure);
}

}  // namespace ondra::wizard::screens::upgrade::convertProgress
