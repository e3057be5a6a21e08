/*
 * Runs the tool check's two terminal screens, a menu and a download display. Each model's Update
 * leaves the model as it is and returns a changed copy with the next command, and View draws from
 * the current state. The download itself belongs to a shared job, which the screen polls on a
 * timer rather than being told of its progress. LendTarrowScreens wraps each model in a program,
 * runs it to its end and turns the final model into the result the caller gets.
 */
#include "cmd/tarrow_screens.h"

#include <algorithm>
#include <chrono>

#include "tui/program.h"
#include "tui/style/style.h"

namespace ondra::cmd {
namespace {

constexpr auto kCheckInterval = std::chrono::milliseconds(500);

// Asks for one check; Update requests the next after each unfinished one, so the polling ends with
// the job.
tui::Cmd NextCheck() {
  return tui::Tick(kCheckInterval, [](auto) { return tui::Msg(DownloadCheckMsg{}); });
}

}  // namespace

std::pair<TarrowMenuModel, tui::Cmd> TarrowMenuModel::Update(const tui::Msg& msg) const {
  TarrowMenuModel next = *this;
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (!key) return {next, {}};
  const std::string& name = key->key;
  if (name == "j" || name == "down") {
    next.cursor = (cursor + 1) % choices.size();
  } else if (name == "k" || name == "up") {
    // The size is added before 1 is taken away because cursor is unsigned. From 0 with three
    // choices, (0 + 3 - 1) % 3 gives 2, the last entry. The list must not be empty, or the
    // remainder would divide by zero.
    next.cursor = (cursor + choices.size() - 1) % choices.size();
  } else if (name == "q" || name == "ctrl+c") {
    next.chosen = utils::MenuChoice::Exit;
    return {next, tui::Quit()};
  } else if (name == "enter") {
    // The chosen action runs once the menu has given the terminal back.
    next.chosen = choices[cursor].action;
    return {next, tui::Quit()};
  }
  return {next, {}};
}

std::string TarrowMenuModel::View() const {
  std::string view = "Please install Tarrow to continue\n\n";
  for (std::size_t i = 0; i < choices.size(); ++i) {
    view += (i == cursor ? ">" : " ");
    view += " " + choices[i].label + "\n";
  }
  return view;
}

TarrowDownloadModel::TarrowDownloadModel(std::shared_ptr<utils::PackageDownload> job)
    : job(std::move(job)) {}

tui::Cmd TarrowDownloadModel::Init() { return NextCheck(); }

std::pair<TarrowDownloadModel, tui::Cmd> TarrowDownloadModel::Update(const tui::Msg& msg) const {
  TarrowDownloadModel next = *this;
  if (tui::MsgAs<DownloadCheckMsg>(msg)) {
    if (job->Finished()) {
      // A failed download quits without a word here; the caller tells why.
      next.done = static_cast<bool>(job->Outcome());
      return {next, tui::Quit()};
    }
    auto move = next.bar.SetPercent(job->Fraction());
    // The bar's own command and the next check go out together; without NextCheck the screen would
    // not notice that the job has finished.
    return {next, tui::Batch({move, NextCheck()})};
  }
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    if (key->key == "ctrl+c" || key->key == "q") {
      next.quitByUser = true;
      return {next, tui::Quit()};
    }
    return {next, {}};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    // Leaves 8 columns free and stops at 80: a window of 60 gives a bar of 52, one of 100 gives
    // 80.
    next.bar.SetWidth(std::min(size->width - 8, 80));
    return {next, {}};
  }
  if (tui::MsgAs<tui::widgets::ProgressFrameMsg>(msg)) {
    // The returned command must be passed on, as it carries the bar's movement to its next frame.
    auto [moved, cmd] = bar.Update(msg);
    next.bar = std::move(moved);
    return {next, std::move(cmd)};
  }
  return {next, {}};
}

std::string TarrowDownloadModel::View() const {
  const std::string pad = "  ";
  if (done) {
    return pad + "\n  Download complete!\n\n Installing Tarrow and quitting...\n" +
           "\n  Please restart your terminal to use Tarrow.";
  }
  auto grey = tui::style::Style().Foreground(tui::style::Color("#626262"));
  return "\n" + pad + "\n  Downloading Tarrow ...\n\n" + bar.View() + "\n\n" + "\n\n" + pad +
         grey.Render("Press ctrl+c or q to quit\n\n");
}

void LendTarrowScreens() {
  utils::TarrowScreens screens;
  screens.menu = []() -> Result<utils::MenuChoice> {
    tui::Program program(TarrowMenuModel{}, {.altScreen = false});
    auto final = program.Run();
    if (!final) return Fail(final.error());
    const auto* menu = final->As<TarrowMenuModel>();
    // Exit also covers a final model of another type.
    return menu ? menu->chosen : utils::MenuChoice::Exit;
  };
  screens.download = [](std::shared_ptr<utils::PackageDownload> job) -> Result<bool> {
    tui::Program program(TarrowDownloadModel(job), {.altScreen = false});
    auto final = program.Run();
    if (!final) return Fail(final.error());
    const auto* screen = final->As<TarrowDownloadModel>();
    // True means the download ran to its end without the user quitting, not that it succeeded; the
    // job's Outcome tells that.
    return screen && !screen->quitByUser && job->Finished();
  };
  utils::SetTarrowScreens(std::move(screens));
}

}  // namespace ondra::cmd
