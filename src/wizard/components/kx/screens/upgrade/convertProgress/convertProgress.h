#pragma once

// The conversion run: passes the hosts discovery found to the conversion
// plan, shows the run (spinner, a bar of a fixed 54 steps, milestones), and
// then moves on to the continue question or opens the failure screen. The
// run itself is the kit's (wizard/utils/runScreen).

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::upgrade::convertProgress {

// Starts the run once the data is in.
struct fetchConvertDetailsMsg {};

// Every conversion counts this many milestones.
inline constexpr int kConversionSteps = 54;

// The keys the screen asks for: the hosts to convert, the SSH access, the
// step numbers and "config" (the log file's name).
std::vector<std::string> DataKeys();

// ConvertArguments: "plan", "run", "corvane::convert", "--params", the
// parameters text; "--user" and the user when there is one; then
// "--password" and the password when there is one, else "--private-key" and
// the key path when there is one. Empty texts count as none.
std::vector<std::string> ConvertArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath);

// The look of the conversion run among the run screens.
runkit::RunLook ConversionLook();

class Model {
 public:
  Model();

  tui::Cmd Init();
  tui::UpdateResult Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  runkit::RunScreen run;

 private:
  tui::Cmd startConversion();
  tui::Cmd finish(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::convertProgress
