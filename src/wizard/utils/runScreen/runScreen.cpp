#include "wizard/utils/runScreen/runScreen.h"

#include <iterator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/private_file.h"
#include "platform/user.h"
#include "tui/style/style.h"
#include "tui/widgets/progress.h"
#include "tui/widgets/runes.h"
#include "utils/log.h"
#include "utils/plan_output.h"
#include "utils/secret_mask.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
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

void PrintErrorLine(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

// The absolute form of a path, or empty (reported on standard error).
std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  if (error) {
    PrintErrorLine(fmt::format("error finding the absolute path of {}: {}", path, error.message()));
    return {};
  }
  return absolute.string();
}

bool HoldsAny(std::string_view line, const std::vector<std::string>& secrets) {
  return std::any_of(secrets.begin(), secrets.end(), [&](const std::string& secret) {
    return !secret.empty() && line.find(secret) != std::string_view::npos;
  });
}

std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

RunRecord SaveRunRecord(const DataStore& data, params::RunOutcome outcome,
                        const std::string& runFileName, const std::string& logFilePath) {
  const params::ParamMap values = params::BuildParamMap(data);
  const std::string path = params::RunRecordPath(outcome, runFileName);
  auto saved = params::saveParamsFile(values, path);
  if (saved) return {AbsolutePath(path), ""};

  RunRecord record{"", saved.error().message()};
  std::vector<std::string> folders;
  if (!logFilePath.empty()) folders.push_back(platform::ParentPath(logFilePath));
  if (std::string home = platform::HomeDirectory(); !home.empty()) folders.push_back(home);
  for (const auto& folder : folders) {
    std::string instead = platform::JoinPath(folder, BaseName(path));
    if (params::saveParamsFile(values, instead)) {
      record.path = AbsolutePath(instead);
      break;
    }
  }
  return record;
}

std::string RecordProblemLine(const std::string& problem, const std::string& path) {
  if (problem.empty()) return {};
  return ErrorStyle(path.empty() ? fmt::format(fmt::runtime(kRecordLost), problem)
                                 : fmt::format(fmt::runtime(kRecordMoved), problem, path));
}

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
  view_.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  view_.Follow(cutdown_.Entries().size());
}

tui::Cmd RunScreen::Init(std::vector<std::string> keys) {
  // A fresh screen value for every visit has no task yet; the same value
  // shown again (back from the exit warning) keeps the one it has.
  if (!signals_) {
    signals_ = std::make_shared<RunSignals>();
    signals_->SetData(data_);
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

bool RunScreen::prepare(std::string runFileName, std::vector<std::string> secrets) {
  if (!hasData_ || started_) return false;
  started_ = true;
  runFileName_ = std::move(runFileName);
  if (signals_) signals_->SetRunFileName(runFileName_);
  // A secret holding another is masked whole before the shorter one.
  std::sort(secrets.begin(), secrets.end(),
            [](const auto& a, const auto& b) { return a.size() > b.size(); });
  secrets_ = std::move(secrets);
  logFilePath_ = AbsolutePath(logFileName_);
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
    if (HoldsAny(line, secrets_)) {
      masked = utils::MaskKnownSecrets(line, secrets_);
      shown = masked;
    }
    const MilestoneRule* milestone = cutdown_.Add(shown, look_.milestones);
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
  if (signals_) signals_->Unsubscribe();
  RunEnd end;
  end.exitCode = run_.exitCode->Receive().value_or(-1);
  end.fullLog = fullLog_;
  fullLog_.Clear();
  cutdown_.Clear();
  view_.Follow(cutdown_.Entries().size());
  return end;
}

tui::Cmd RunScreen::Update(const tui::Msg& msg) {
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    if (InErrorState() && key->key == "ctrl+e") return GoToWarningScreenCmd();
    view_.Scroll(*key, cutdown_.Entries().size());
    return {};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    view_.Resize(size->width - kViewportMarginColumns, size->height - kViewportMarginRows);
    bar_.OnTerminalResize({size->width - kBarResizeExtra, size->height});
    return tui::ClearScreen();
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

std::string RunScreen::errorBody() const {
  return std::string(kErrorHeading) + startError_->message() + "\n" +
         fmt::format(fmt::runtime(kErrorLogHint), logFilePath_);
}

std::string RunScreen::View(std::string_view title, std::string_view headline) const {
  return View(title, headline, CurrentScreenSize());
}

std::string RunScreen::View(std::string_view title, std::string_view headline,
                            ScreenSize size) const {
  std::string heading = Title(title, size);
  if (InErrorState()) {
    return PrintWithLayout(heading, tui::style::Wrap(errorBody(), size.width), look_.errorHelp,
                           size);
  }
  // A bar made for a wider terminal than this frame's is drawn narrower,
  // so the line never wraps into the log below it.
  const std::string spinner = spinner_.View();
  const int room = size.width - tui::style::Width(spinner) - tui::style::Width(headline);
  ProgressBar bar = bar_;
  if (bar.Width() > room) bar.OnTerminalResize({room + 2 * bar.Padding() + kBarFrame, size.height});
  int gap = size.width - bar.Width() - look_.runLineColumns;
  std::string body =
      spinner + std::string(headline) + std::string(gap > 0 ? gap : 0, ' ') + bar.View() + "\n\n";
  body += LogBox(size);
  body += "\n";
  return PrintWithLayout(heading, body, kRunHelp, size);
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
