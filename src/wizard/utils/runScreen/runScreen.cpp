#include "wizard/utils/runScreen/runScreen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

#include <fmt/format.h>

#include "platform/clock.h"
#include "platform/private_file.h"
#include "platform/process.h"
#include "tui/style/style.h"
#include "tui/widgets/progress.h"
#include "tui/widgets/runes.h"
#include "utils/log.h"
#include "utils/plan_output.h"
#include "utils/secret_mask.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/components/kx/utils/wizard_log.h"

namespace ondra::wizard::runkit {

namespace {

// Columns the viewport and rows the title, bar line and help take.
constexpr int kViewportMarginColumns = 3;
constexpr int kViewportMarginRows = 10;
// On a resize the bar keeps this many columns more free than ProgressBar's
// own resize does, beside its padding.
constexpr int kBarResizeExtra = 12;
// The columns ProgressBar's own resize keeps free beside its padding.
constexpr int kBarFrame = 4;
// The grey of an empty slot.
constexpr const char* kEmptySlotColour = "241";

std::uint64_t NextRunId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

tui::widgets::SpinnerFrames RunSpinner() { return {{"∙∙∙", "●∙∙", "∙●∙", "∙∙●"}, 7}; }

tui::Cmd WaitForLine(std::shared_ptr<Channel<std::string>> lines, std::uint64_t run) {
  return [lines = std::move(lines), run]() -> tui::Msg {
    auto first = lines->Receive();
    if (!first) return channelClosedMsg{run};
    resultMsg msg{run, {}};
    std::size_t bytes = first->size();
    msg.lines.push_back(std::move(*first));
    auto drain = [&] {
      while (msg.lines.size() < kLinesPerMessage && bytes < kBytesPerMessage) {
        auto next = lines->TryReceive();
        if (!next) return;
        bytes += next->size();
        msg.lines.push_back(std::move(*next));
      }
    };
    drain();
    // A busy plan prints in bursts: when lines were already waiting, a
    // moment's wait for the rest of the burst costs the screen nothing it
    // can show (a frame lasts 16 ms) and spares a message per line. Lines
    // can only wait in a buffered channel.
    if (lines->Buffered() && msg.lines.size() > 1 && msg.lines.size() < kLinesPerMessage &&
        !lines->Closed()) {
      std::this_thread::sleep_for(kGatherTime);
      drain();
    }
    return msg;
  };
}

void AppendPlanLog(const std::string& path, std::string_view text) {
  if (path.empty() || text.empty()) return;
  // Private like the debug log it shares.
  std::FILE* file = platform::OpenPrivateForAppend(path);
  if (file == nullptr) log::Fatal("error opening log file {}: {}", path, std::strerror(errno));
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    log::Fatal("error writing log file {}: {}", path, std::strerror(errno));
  }
  if (std::fclose(file) != 0) {
    log::Fatal("error closing log file {}: {}", path, std::strerror(errno));
  }
}

std::string EndingLine(int exitCode) { return utils::ToolEnding(exitCode) + "."; }

std::vector<std::string> PlanArguments(std::string_view plan, std::vector<std::string> own,
                                       const std::string& user, const std::string& password,
                                       const std::string& keyPath) {
  std::vector<std::string> args = {"plan", "run", std::string(plan)};
  args.insert(args.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  if (!user.empty()) args.insert(args.end(), {"--user", user});
  // One way to log in: a password, when given, wins over a key.
  if (!password.empty()) {
    args.insert(args.end(), {"--password", password});
  } else if (!keyPath.empty()) {
    args.insert(args.end(), {"--private-key", keyPath});
  }
  return args;
}

RunScreen::RunScreen(ScreenSize size, RunLook look)
    : look_(look),
      spinner_(tui::widgets::SpinnerOptions{RunSpinner(), {}}),
      bar_(size.width - look.barMargin, size.width - look.barMargin, 2) {
  if (look_.barSteps > 0) bar_.SetTotalProgress(look_.barSteps);
  view_.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  view_.Follow(cutdown_.Entries().size());
}

tui::Cmd RunScreen::Init() {
  return Init(look_.keys != nullptr ? look_.keys() : std::vector<std::string>{});
}

tui::Cmd RunScreen::Init(std::vector<std::string> keys) {
  // A fresh screen value for every visit has no task yet; the same value
  // shown again (back from the exit warning) keeps the one it has.
  if (!signals_) {
    signals_ = std::make_shared<RunSignals>();
    signals_->SetData(data_);
    signals_->SetLogFilePath(logFilePath_);
    signals_->SetRunFileName(runFileName_);
    if (!finished_ && look_.recordsOnSignal) signals_->Subscribe();
  }
  std::vector<tui::Cmd> cmds = {tui::ClearScreen(), spinner_.Tick()};
  if (!hasData_) cmds.push_back(GetDataCmd(std::move(keys)));
  return tui::Batch(std::move(cmds));
}

bool RunScreen::TakeData(const DataStore& values) {
  if (hasData_) return false;
  hasData_ = true;
  data_ = std::make_shared<const DataStore>(values);
  if (signals_) signals_->SetData(data_);
  if (auto step = DataInt(values, "currentStep")) StepNumber = *step;
  if (auto total = DataInt(values, "totalSteps")) TotalSteps = *total;
  logFileName_ = session::LogFileName(values);
  return true;
}

void RunScreen::SetDatum(const std::string& key, std::any value) {
  auto data = std::make_shared<DataStore>(*data_);
  (*data)[key] = std::move(value);
  data_ = std::move(data);
  if (signals_) signals_->SetData(data_);
}

std::string RunScreen::DataText(const std::string& key) const {
  const auto* text = DataAs<std::string>(*data_, key);
  return text ? *text : std::string();
}

std::string RunScreen::ParamsText() const {
  params::ParamMap values = params::BuildParamMap(*data_);
  return params::createParamsJSON(values);
}

tui::Cmd RunScreen::StartPlan(std::string_view plan, std::vector<std::string> own,
                              std::string_view runName) {
  if (!hasData_ || started_) return {};
  if (look_.barSteps == 0) {
    bar_.CalculateTotalProgress(params::ToDataStore(params::BuildParamMap(*data_)));
  }
  const std::string password = DataText("sshPassword");
  auto args =
      PlanArguments(plan, std::move(own), DataText("sshUser"), password, DataText("sshKeyPath"));
  // Every form the tool may echo them in: as given, and JSON-escaped.
  auto secrets = utils::SecretsOfArguments(args);
  for (auto& form : utils::SecretForms(DataText("console_password"))) secrets.push_back(form);
  return Start(std::move(args), params::RunFileName(runName, std::chrono::system_clock::now()),
               std::move(secrets));
}

bool RunScreen::prepare(std::string runFileName, std::vector<std::string> secrets) {
  if (!hasData_ || started_) return false;
  started_ = true;
  runFileName_ = std::move(runFileName);
  // A secret holding another is masked whole before the shorter one.
  std::sort(secrets.begin(), secrets.end(),
            [](const auto& a, const auto& b) { return a.size() > b.size(); });
  secrets_ = std::move(secrets);
  logFilePath_ = AbsolutePath(logFileName_);
  if (signals_) {
    signals_->SetLogFilePath(logFilePath_);
    signals_->SetRunFileName(runFileName_);
  }
  return true;
}

tui::Cmd RunScreen::follow(utils::TarrowRun run) {
  run_ = std::move(run);
  runId_ = NextRunId();
  return WaitForLine(run_.lines, runId_);
}

tui::Cmd RunScreen::Start(std::vector<std::string> args, std::string runFileName,
                          std::vector<std::string> secrets) {
  if (!prepare(std::move(runFileName), std::move(secrets))) return {};
  auto run = utils::ExecTarrowCommand(std::move(args), kLineBuffer);
  if (!run) {
    startError_ = run.error();
    return {};
  }
  return follow(std::move(*run));
}

tui::Cmd RunScreen::Attach(utils::TarrowRun run, std::string runFileName,
                           std::vector<std::string> secrets) {
  if (!prepare(std::move(runFileName), std::move(secrets))) return {};
  return follow(std::move(run));
}

tui::Cmd RunScreen::OnLines(const resultMsg& msg) {
  if (!started_ || finished_ || msg.run != runId_) return {};
  const std::string time = Rfc3339Now();
  std::string planLog;
  std::string masked;
  for (const auto& line : msg.lines) {
    // Most lines hold no secret and are used as they are, uncopied.
    std::string_view shown = line;
    if (utils::MayHoldSecret(line, secrets_)) {
      masked = utils::MaskKnownSecrets(line, secrets_);
      shown = masked;
    }
    const MilestoneRule* milestone = cutdown_.Add(line, shown, look_.milestones);
    if (milestone != nullptr && milestone->advancesBar) bar_.BumpProgress();
    utils::AppendPlanLogLine(planLog, time, shown);
    fullLog_.Append(shown);
  }
  AppendPlanLog(logFilePath_, planLog);
  // A view that follows shows the newest line by itself; one the user has
  // scrolled up stays where it was put until scrolled back to the bottom.
  return WaitForLine(run_.lines, runId_);
}

std::optional<RunEnd> RunScreen::Finish(const channelClosedMsg& msg) {
  if (!started_ || finished_ || msg.run != runId_) return std::nullopt;
  finished_ = true;
  asking_ = false;
  if (signals_) signals_->Unsubscribe();
  RunEnd end;
  end.exitCode = run_.exitCode->Receive().value_or(-1);
  end.stopped = stopping_;
  stopping_ = false;
  end.fullLog = fullLog_;
  if (end.exitCode != 0) {
    // The tool's last line rarely says how it ended; the page says it too.
    std::vector<std::string> ending;
    if (end.stopped) ending.push_back(fmt::format(fmt::runtime(kStoppedLine), look_.runNoun));
    ending.push_back(EndingLine(end.exitCode));
    std::string planLog;
    for (const auto& line : ending) {
      end.fullLog.Append(line);
      planLog += utils::PlanLogLine(line);
    }
    AppendPlanLog(logFilePath_, planLog);
  }
  fullLog_.Clear();
  cutdown_.Clear();
  view_.Follow(cutdown_.Entries().size());
  return end;
}

RunRecord RunScreen::Record(const RunEnd& end) const {
  const auto outcome =
      end.exitCode == 0 ? params::RunOutcome::kSucceeded : params::RunOutcome::kFailed;
  return SaveRunRecord(*data_, outcome, runFileName_, logFilePath_);
}

bool RunScreen::stopKey(const tui::KeyMsg& key) {
  const std::string& name = key.key;
  if (stopping_) {
    // The tool was asked and has not ended: a second ctrl+c insists.
    if (name != "ctrl+c") return false;
    if (run_.stop) run_.stop(true);
    return true;
  }
  if (asking_) {
    if (name == "enter" || name == "y" || name == "Y") {
      asking_ = false;
      stopping_ = true;
      log::Info("The {} is stopped on request.", look_.runNoun);
      if (run_.stop) run_.stop(false);
    } else if (name == "esc" || name == "n" || name == "N") {
      asking_ = false;
    }
    // Nothing else happens while the question waits for its answer.
    return true;
  }
  if (name != "ctrl+c" && name != "ctrl+e") return false;
  asking_ = true;
  return true;
}

void RunScreen::resize(ScreenSize size) {
  view_.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  // The bar takes the width a screen made at this size would give it, so
  // it grows again after the terminal widens.
  bar_.SetMaxWidth(size.width - look_.barMargin);
  bar_.OnTerminalResize({size.width - kBarResizeExtra, size.height});
}

tui::Cmd RunScreen::Update(const tui::Msg& msg) {
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    if (InErrorState() && key->key == "ctrl+e") return GoToWarningScreenCmd();
    if (Running() && stopKey(*key)) return {};
    view_.Scroll(*key, cutdown_.Entries().size());
    return {};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    resize({size->width, size->height});
    return look_.clearOnResize ? tui::ClearScreen() : tui::Cmd{};
  }
  if (tui::MsgAs<tui::widgets::SpinnerTickMsg>(msg)) {
    auto [spinner, cmd] = spinner_.Update(msg);
    spinner_ = std::move(spinner);
    return tui::Batch({std::move(cmd), bar_.Tick()});
  }
  if (tui::MsgAs<tui::widgets::ProgressFrameMsg>(msg)) {
    auto [bar, cmd] = bar_.FrameUpdate(msg);
    bar_ = std::move(bar);
    return cmd;
  }
  auto [spinner, cmd] = spinner_.Update(msg);
  spinner_ = std::move(spinner);
  return cmd;
}

RunStep RunScreen::Handle(const tui::Msg& msg, bool isStart) {
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    DataStore kept = received->Values;
    if (look_.onlyAskedKeys && look_.keys != nullptr) {
      kept.clear();
      for (const auto& key : look_.keys()) {
        if (auto it = received->Values.find(key); it != received->Values.end()) {
          kept.emplace(key, it->second);
        }
      }
    }
    // Data that arrives again (the screen shown anew after the exit
    // warning) must not start a second run.
    return {TakeData(kept) ? RunEvent::DataTaken : RunEvent::None, {}, {}};
  }
  if (isStart) return {hasData_ && !started_ ? RunEvent::StartDue : RunEvent::None, {}, {}};
  if (const auto* lines = tui::MsgAs<resultMsg>(msg)) return {RunEvent::None, OnLines(*lines), {}};
  if (const auto* closed = tui::MsgAs<channelClosedMsg>(msg)) {
    auto end = Finish(*closed);
    return {end ? RunEvent::Ended : RunEvent::None, {}, std::move(end)};
  }
  return {RunEvent::None, Update(msg), {}};
}

std::string RunScreen::errorBody() const {
  return std::string(kErrorHeading) + startError_->message() + "\n" +
         fmt::format(fmt::runtime(kErrorLogHint), logFilePath_);
}

std::string RunScreen::StopNotice() const {
  if (asking_) return ErrorStyle(look_.stopQuestion);
  if (stopping_) return fmt::format(fmt::runtime(kStopping), look_.runNoun);
  return {};
}

std::string RunScreen::Help() const {
  if (asking_) return std::string(kConfirmHelp);
  if (stopping_) return std::string(kStoppingHelp);
  if (Running()) return std::string(look_.runHelp) + std::string(kStopKey);
  return std::string(look_.runHelp);
}

std::string RunScreen::View() const { return View(CurrentScreenSize()); }

std::string RunScreen::View(ScreenSize size) const {
  return View(look_.title, look_.headline, size);
}

std::string RunScreen::View(std::string_view title, std::string_view headline,
                            ScreenSize size) const {
  std::string heading = Title(title, size);
  if (InErrorState()) {
    return PrintWithLayout(heading, tui::style::Wrap(errorBody(), size.width), look_.errorHelp,
                           size);
  }
  const std::string spinner = spinner_.View();
  std::string body;
  if (std::string notice = StopNotice(); !notice.empty()) {
    // The question stands where the bar was, so it is seen where the eye is.
    body = tui::style::Wrap(spinner + " " + notice, size.width) + "\n\n";
  } else {
    // A bar made for a wider terminal than this frame's is drawn narrower,
    // so the line never wraps into the log below it.
    const int room = size.width - tui::style::Width(spinner) - tui::style::Width(headline);
    ProgressBar bar = bar_;
    if (bar.Width() > room) {
      bar.OnTerminalResize({room + 2 * bar.Padding() + kBarFrame, size.height});
    }
    int gap = size.width - bar.Width() - look_.runLineColumns;
    body =
        spinner + std::string(headline) + std::string(gap > 0 ? gap : 0, ' ') + bar.View() + "\n\n";
  }
  body += LogBox(size);
  body += "\n";
  return PrintWithLayout(heading, body, Help(), size);
}

std::string RunScreen::Title(std::string_view title, ScreenSize size) const {
  if (look_.stepsFromData) return GetTitle(title, StepNumber, TotalSteps, size.width);
  return GetTitle(title, kTitleStep, kTitleTotal, size.width);
}

std::string RunScreen::LogBox(ScreenSize size) const {
  // Drawn for the size of this frame, as the terminal may have changed.
  LogView view = view_;
  view.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  const int slot = size.width - 2;
  const std::string emptySlot = tui::style::Style()
                                    .Foreground(tui::style::Color(kEmptySlotColour))
                                    .Render(std::string(slot > 0 ? slot : 0, ' '));
  return view.View(cutdown_.Entries(), [&](std::string_view entry) {
    if (entry.empty()) return emptySlot;
    return tui::widgets::PadToWidth(std::string(entry), slot);
  });
}

}  // namespace ondra::wizard::runkit
