/*
 * Fits the shared host-list screen to the alternative DNS names: Spec supplies the words, the key
 * and the help page, and Model forwards its calls to the screen it holds.
 */
#include "wizard/components/kx/screens/altdns/altdns.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/altdns/texts.h"

namespace ondra::wizard::screens::altdns {

namespace {

HostListSpec Spec() {
  HostListSpec spec;
  spec.title = kTitle;
  spec.listKey = kListKey;
  spec.placeholder = kPlaceholder;
  spec.invalidLinesLead = kInvalidLines;
  spec.addAnotherHint = kAddAnother;
  // The page is looked up when this function is called, not when the spec is built.
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : screen(Spec()) {}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return screen.Init(); }

DataStore Model::dataToSave() const { return screen.DataToSave(); }

// The screen's Update runs on a copy, so the caller must keep the returned model to see the
// change.
std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  HostListUpdate update = next.screen.Update(msg);
  return {next, update.cmd};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const { return screen.View(kIntro, "", size); }

}  // namespace ondra::wizard::screens::altdns
