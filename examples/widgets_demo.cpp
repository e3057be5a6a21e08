// ondra_widgets_demo: a text input, a bordered log viewport, a spinner, an
// animated progress bar and a help bar on one screen. Every key received is
// logged, "ctrl+c" included (it is an ordinary key here); "esc" quits, and
// so does "q" while the log has the focus ("tab" moves the focus).

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tui/program.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/help.h"
#include "tui/widgets/key.h"
#include "tui/widgets/progress.h"
#include "tui/widgets/spinner.h"
#include "tui/widgets/textinput.h"
#include "tui/widgets/viewport.h"

namespace {

using namespace ondra::tui;
using widgets::Binding;
using widgets::Matches;
using widgets::NewBinding;

// Runs a small interactive screen in which each message yields a new copy of the model plus a
// command for the program to run. Window sizes set the layout, keys are logged and then acted on
// according to the focus, and spinner ticks also drive the progress bar. Commands returned by the
// widgets have to be passed back to the program, because they carry the next tick or animation
// frame. The bindings here serve both key matching and the help bar.
struct DemoKeys {
  Binding quit = NewBinding({"esc"}, "esc", "quit");
  Binding quitFromLog = NewBinding({"q"}, "q", "quit (log focused)");
  Binding focus = NewBinding({"tab"}, "tab", "switch focus");
  Binding submit = NewBinding({"enter"}, "enter", "log the text");
  Binding scroll = NewBinding({"up", "down"}, "↑/↓", "scroll the log");
  Binding toggleHelp = NewBinding({"ctrl+k"}, "ctrl+k", "more/less help");

  std::vector<Binding> ShortHelp() const { return {focus, submit, toggleHelp, quit}; }
  std::vector<std::vector<Binding>> FullHelp() const {
    return {{focus, submit}, {scroll, toggleHelp}, {quit, quitFromLog}};
  }
};

class Demo {
 public:
  Demo()
      : input_(widgets::TextInputOptions{
            .prompt = "Name: ", .placeholder = "type here", .charLimit = 40}),
        spinner_(widgets::SpinnerOptions{.spinner = widgets::DotSpinner(),
                                         .style = style::Style().Foreground(style::Color("205"))}) {
    viewport_.SetStyle(style::Style().SetBorder(style::RoundedBorder()).PaddingRight(2));
    // The command Focus returns is not used here; Init starts the blinking instead.
    input_.Focus();
    Log("Keys you press show up here.");
  }

  Cmd Init() { return Batch({widgets::Blink(), spinner_.Tick()}); }

  // Works on a copy, so the current model stays unchanged and the program carries on with the
  // returned one.
  std::pair<Demo, Cmd> Update(const Msg& msg) const {
    Demo next = *this;
    Cmd cmd = next.Handle(msg);
    return {next, cmd};
  }

  std::string View() const {
    std::string title = "Ondra widgets  " + spinner_.View() + " working  " + progress_.View();
    std::string status = "last key: " + (lastKey_.empty() ? "-" : lastKey_) +
                         "   size: " + std::to_string(width_) + "x" + std::to_string(height_) +
                         "   focus: " + (input_.Focused() ? "input" : "log");
    return title + "\n\n" + input_.View() + "\n" + viewport_.View() + "\n" + status + "\n" +
           help_.View(keys_);
  }

 private:
  Cmd Handle(const Msg& msg) {
    if (const auto* size = MsgAs<WindowSizeMsg>(msg)) return Resize(*size);
    if (const auto* key = MsgAs<KeyMsg>(msg)) return HandleKey(*key);
    if (MsgAs<widgets::SpinnerTickMsg>(msg)) return Spin(msg);
    if (MsgAs<widgets::ProgressFrameMsg>(msg)) {
      auto [bar, cmd] = progress_.Update(msg);
      progress_ = bar;
      return cmd;
    }
    // Whatever no case above claims, such as the cursor's blink messages, goes to the text input.
    auto [input, cmd] = input_.Update(msg);
    input_ = input;
    return cmd;
  }

  Cmd HandleKey(const KeyMsg& key) {
    lastKey_ = key.paste ? "(paste)" : key.key;
    // Logged before any matching, so keys that quit or move the focus are recorded too. A paste
    // shows only as a marker, not its text.
    Log("key: " + lastKey_);
    if (Matches(key, keys_.quit)) return Quit();
    if (Matches(key, keys_.toggleHelp)) {
      help_.SetShowAll(!help_.ShowAll());
      Layout();
      return {};
    }
    if (Matches(key, keys_.focus)) {
      if (!input_.Focused()) return input_.Focus();
      input_.Blur();
      return {};
    }
    if (!input_.Focused()) {
      // Checked only when the input lacks the focus; otherwise "q" is ordinary text to type.
      if (Matches(key, keys_.quitFromLog)) return Quit();
      viewport_ = viewport_.Update(key).first;
      return {};
    }
    if (Matches(key, keys_.submit)) {
      // The value has to be logged before Reset clears it.
      Log("you typed: " + input_.Value());
      input_.Reset();
      return progress_.IncrPercent(0.1);
    }
    auto [input, cmd] = input_.Update(key);
    input_ = input;
    return cmd;
  }

  // The bar creeps forward once a second on its own and starts over when full.
  Cmd Spin(const Msg& tick) {
    auto [spinner, cmd] = spinner_.Update(tick);
    // Compared before spinner_ is replaced, as the old frame is needed to tell whether this tick
    // moved the spinner.
    bool advanced = spinner.Frame() != spinner_.Frame();
    spinner_ = spinner;
    // ticks_ grows only when the frame advanced, because the test stops early otherwise. Nine
    // advances out of ten return just the spinner's own command, which keeps it ticking; the tenth
    // moves the bar as well.
    if (!advanced || ++ticks_ % 10 != 0) return cmd;
    Cmd bar = progress_.Percent() >= 1.0 ? progress_.SetPercent(0) : progress_.IncrPercent(0.05);
    return Batch({cmd, bar});
  }

  Cmd Resize(const WindowSizeMsg& size) {
    width_ = size.width;
    height_ = size.height;
    Layout();
    return {};
  }

  void Layout() {
    help_.SetWidth(width_);
    // The prompt takes six of the eight cells held back. The lower bound keeps the width positive
    // in a very narrow window.
    input_.Options().width = std::max(1, width_ - 8);
    // A window 80 wide gives a bar of 50; below 40 it stays at 10, and from 90 up at 60.
    progress_.SetWidth(std::clamp(width_ - 30, 10, 60));
    int helpLines = help_.ShowAll() ? 2 : 1;
    viewport_.SetWidth(std::max(6, width_));
    // The four rows are the title, the blank line, the input and the status line. With 24 rows the
    // log gets 19, or 18 while the full help is open; it never drops below 3, even if the view
    // then outgrows the window.
    viewport_.SetHeight(std::max(3, height_ - 4 - helpLines));
    viewport_.GotoBottom();
  }

  void Log(const std::string& line) {
    log_.push_back(line);
    std::string content;
    // The whole log is joined again for each new entry, with line feeds only between entries.
    // Nothing is dropped, so the cost of a key press grows with the session.
    for (const auto& entry : log_) content += (content.empty() ? "" : "\n") + entry;
    viewport_.SetContent(content);
    viewport_.GotoBottom();
  }

  DemoKeys keys_;
  widgets::TextInput input_;
  widgets::Viewport viewport_;
  widgets::Spinner spinner_;
  widgets::Progress progress_;
  widgets::Help help_;
  std::vector<std::string> log_;
  std::string lastKey_;
  int ticks_ = 0;
  // Stands in until the first WindowSizeMsg brings the real size.
  int width_ = 80;
  int height_ = 24;
};

}  // namespace

int main() {
  Program program(Demo{}, ProgramOptions{.altScreen = true});
  auto result = program.Run();
  if (!result) {
    std::cerr << "ondra_widgets_demo: " << result.error().message() << "\n";
    return 1;
  }
  return 0;
}
