#include "wizard/utils/runScreen/failurePage.h"

#include <algorithm>

#include <fmt/format.h>

#include "tui/style/style.h"
#include "tui/style/text_scan.h"
#include "wizard/common/messages.h"
#include "wizard/utils/runScreen/runLog.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::runkit {

namespace {

// The box is as wide as the terminal less its scroll bar and two columns.
constexpr int kBoxMarginColumns = 3;
// The title, its underline and the blank row under them.
constexpr int kHeadingRows = 3;
constexpr int kBorderRows = 2;
// Log rows the page keeps for the end of the log before it drops texts.
constexpr int kMinLogRows = 3;

int Rows(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The path on rows of its own: whole when it fits the width, and otherwise
// cut at the width only, never at a blank or a dash inside it.
std::string PathRows(std::string_view path, int width) {
  const std::string shown = DisplayLine(path);
  if (width <= 0 || tui::style::Width(shown) <= width) return shown;
  std::string rows;
  int column = 0;
  for (std::size_t at = 0; at < shown.size();) {
    const auto cluster = tui::style::detail::NextCluster(shown, at);
    if (column > 0 && column + cluster.width > width) {
      rows += '\n';
      column = 0;
    }
    rows.append(shown, at, cluster.length);
    column += cluster.width;
    at += cluster.length;
  }
  return rows;
}

// The line wrapped at the width, its "{}" (the last) replaced by the path
// on rows of its own.
std::string WithPath(std::string_view line, std::string_view path, int width) {
  const std::size_t at = line.rfind("{}");
  if (at == std::string_view::npos) return tui::style::Wrap(line, width);
  std::string text = tui::style::Wrap(line.substr(0, at), width);
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += PathRows(path, width);
  text += tui::style::Wrap(line.substr(at + 2), width);
  return text;
}

// Every row in the error style on its own, so that no row is padded to
// another's width.
std::string ErrorRows(const std::string& text) {
  std::string styled;
  bool first = true;
  tui::style::detail::ForEachLine(text, [&](std::string_view row) {
    if (!first) styled += '\n';
    first = false;
    if (!row.empty()) styled += ErrorStyle(row);
  });
  return styled;
}

std::string WithoutBlankRows(const std::string& text) {
  std::string kept;
  tui::style::detail::ForEachLine(text, [&](std::string_view row) {
    if (tui::style::StripAnsi(row).find_first_not_of(' ') == std::string::npos) return;
    kept.append(row);
    kept += '\n';
  });
  return kept;
}

}  // namespace

FailurePage::FailurePage(FailurePageSpec spec, const std::vector<std::string>& lines,
                         std::string logPath, std::string paramsPath, std::string problem,
                         ScreenSize size)
    : chrome(spec.bindings, true),
      log(lines),
      logFilePath(std::move(logPath)),
      paramsFilePath(std::move(paramsPath)),
      recordProblem(std::move(problem)),
      spec_(std::move(spec)),
      size_(size) {
  log.Resize(size_.width - kBoxMarginColumns, layout(size_).boxHeight);
}

tui::Cmd FailurePage::Init() const {
  tui::Cmd ask = GetDataCmd(spec_.startKeys);
  if (!spec_.clearScreen) return ask;
  return tui::Batch({tui::ClearScreen(), std::move(ask)});
}

tui::Cmd FailurePage::Handle(const tui::Msg& msg) {
  chrome.Apply(msg);
  tui::Cmd cmd;
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    size_ = {size->width, size->height};
    if (spec_.clearScreen) cmd = tui::ClearScreen();
  } else if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    if (key->key == "ctrl+r") return spec_.retry ? spec_.retry(chrome) : tui::Cmd{};
    switch (chrome.HandleKey(*key)) {
      case ChromeKey::Exit:
        if (!spec_.saveToggleOnExit) return GoToWarningScreenCmd();
        return tui::Sequence({SaveDataCmd(chrome.ToggleState()), GoToWarningScreenCmd()});
      case ChromeKey::Handled:  // the full help flipped
        if (spec_.saveToggleAtOnce) cmd = SaveDataCmd(chrome.ToggleState());
        break;
      case ChromeKey::Continue:
      case ChromeKey::Back:
      case ChromeKey::Unhandled:
        log.Scroll(*key);
        return {};
    }
  }
  // The help bar's rows and the terminal's size decide the box's.
  log.Resize(size_.width - kBoxMarginColumns, layout(size_).boxHeight);
  return cmd;
}

std::string FailurePage::tail(ScreenSize size, bool withDetails) const {
  std::string text;
  if (withDetails) text += tui::style::Wrap(spec_.texts.details, size.width);
  if (!spec_.texts.logLine.empty() && !logFilePath.empty()) {
    text += WithPath(spec_.texts.logLine, logFilePath, size.width);
  }
  if (!spec_.texts.paramsLine.empty() && !paramsFilePath.empty()) {
    text += WithPath(spec_.texts.paramsLine, paramsFilePath, size.width);
  }
  if (!recordProblem.empty()) {
    std::string line =
        paramsFilePath.empty()
            ? tui::style::Wrap(fmt::format(fmt::runtime(kRecordLost), recordProblem), size.width)
            : WithPath(fmt::format(fmt::runtime(kRecordMoved), recordProblem, "{}"), paramsFilePath,
                       size.width);
    text += ErrorRows(line) + "\n";
  }
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

// The fullest page that leaves the log its rows: with its blank rows, then
// without them, then without the advice (the help bar still names the
// keys). Below that the box keeps one row of log and the page overflows.
FailurePage::Layout FailurePage::layout(ScreenSize size) const {
  const int fixedRows = kHeadingRows + Rows(tui::style::Wrap(spec_.texts.headline, size.width)) +
                        Rows(chrome.HelpBar()) + 1;
  Layout page;
  for (int level = 0; level < 3; ++level) {
    page.spaced = level == 0;
    page.tail = tail(size, level < 2);
    // A blank row under the box and another over the help bar.
    int spacing = 2;
    if (!page.spaced) {
      page.tail = WithoutBlankRows(page.tail);
      spacing = 0;
    }
    page.boxHeight = size.height - fixedRows - Rows(page.tail) - spacing;
    if (page.boxHeight - kBorderRows >= kMinLogRows) break;
  }
  page.boxHeight = std::max(page.boxHeight, kBorderRows + 1);
  return page;
}

std::string FailurePage::View(ScreenSize size) const {
  const Layout page = layout(size);
  std::string body = tui::style::Wrap(spec_.texts.headline, size.width);
  body += log.View(size.width - kBoxMarginColumns, page.boxHeight) + "\n";
  if (page.spaced) body += "\n";
  body += page.tail;
  return PrintWithLayout(
      GetTitle(spec_.titleLead + std::string(spec_.texts.title), -1, -1, size.width), body,
      chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::runkit
