#pragma once

// The discovery of the installation to upgrade: runs the project's
// installer::get_infra_summary plan against the primary server, reads the
// one result record it prints, and stores what it found. It then opens the
// failure screen (the run failed or left no usable result), the
// cannot-upgrade screen (no release carried here is newer than the installed
// one), or moves on. The run itself is the kit's (wizard/utils/runScreen);
// the screen lays out its own page: no progress bar.
//
// Every visit starts from a fresh copy of the screen, so its logs and its
// record are those of this visit's run alone.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/eligibility.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/runPage.h"

namespace ondra::wizard::screens::upgrade::fetchInstallDetails {

// Starts the run once the data is in.
struct fetchInstallDetailsMsg {};

// The keys the screen asks for.
std::vector<std::string> DataKeys();

// FindResultLine is the last line of the log that names its "object"; empty
// when none does.
std::string FindResultLine(const runkit::LineLog& log);

// ResultKeys are the eight entries a discovery stores: the record under
// "installation_details", each of its fields under its own key, and the
// discovered primary under "primary_host" (host, the name the user typed,
// when none was discovered).
DataStore ResultKeys(const details& record, const std::string& host);

class Model : public runkit::RunPageModel<Model, fetchInstallDetailsMsg> {
 public:
  explicit Model(ScreenSize size = CurrentScreenSize());

  // The page lays itself out: its two lines of text above the log, no bar.
  std::string View() const;
  std::string View(ScreenSize size) const;

  void Received();
  tui::Cmd Begin();
  // The failure screen, the cannot-upgrade screen or the next step.
  tui::Cmd Outcome(runkit::RunEnd end);

  std::string hostname;  // the primary server as typed
  details installationDetails;

 private:
  // Opens the failure screen over the log, ending it with why when the
  // run itself did not fail.
  tui::Cmd fail(runkit::LineLog log, const std::string& why) const;
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::fetchInstallDetails
