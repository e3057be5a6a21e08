/*
 * Shows a fixed Markdown warning and goes back to the previous screen on one of three keys. The
 * renderer is part of the model: it is made for the starting width and replaced on each window
 * size message, while View renders the warning anew every time it is called.
 */
#include "wizard/components/kx/screens/upgrade/fennikWarning/fennikWarning.h"

#include "tui/style/style.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/fennikWarning/texts.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::fennikWarning {

namespace {

tui::markdown::Renderer RendererFor(int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  // The wrap width is set when a renderer is built, which is why Update makes a new one for a new
  // size.
  options.wordWrap = width;
  options.preserveNewLines = true;
  return tui::markdown::Renderer(options);
}

}  // namespace

Model::Model(ScreenSize size) : renderer(RendererFor(size.width)) {}

Model NewModel() { return Model(CurrentScreenSize()); }

tui::Cmd Model::Init() {
  return tui::Batch(
      {GetDataCmd({kToggledControlsKey, "totalSteps", "currentStep"}), tui::ClearScreen()});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // A number that is missing from the reply leaves the earlier text in place.
    if (auto total = DataInt(received->Values, "totalSteps")) {
      next.TotalSteps = std::to_string(*total);
    }
    if (auto step = DataInt(received->Values, "currentStep")) {
      next.StepNumber = std::to_string(*step);
    }
    return {next, tui::ClearScreen()};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.renderer = RendererFor(size->width);
    return {next, tui::ClearScreen()};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  // Other keys change nothing and issue no command.
  if (key != nullptr && (key->key == "esc" || key->key == "enter" || key->key == "ctrl+b")) {
    return {next, PrevScreenCmd()};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  Result<std::string> page = renderer.Render(kWarning);
  // If rendering fails, the error's message takes the place of the warning.
  std::string body = page ? *page : page.error().message();
  return PrintWithLayout(GetTitle(kTitle, 0, 0, size.width), body + "\n", kHelpLine, size);
}

}  // namespace ondra::wizard::screens::upgrade::fennikWarning
