#pragma once

// The shared shape of a failure page: a headline, the failed run's log in a
// scrollable box that opens at the tool's first error line (at the end when
// it has none), what to do,
// and where the log and the parameters are, each path whole on a row of its
// own so that it can be copied. A screen fills in a FailurePageSpec with its
// texts, keys and retry, and keeps nothing else of its own.
//
// The page is laid out for the terminal it is drawn on: the box takes the
// rows the texts leave, and on a short terminal the blank rows go first,
// then the advice above the paths, so that the reason and the help bar stay
// in sight down to 16 rows.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failureLog.h"
#include "wizard/utils/runScreen/failureTexts.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::runkit {

struct FailurePageSpec {
  FailureTexts texts{};
  std::string titleLead{};  // before the title: a workflow's header word
  std::vector<std::string> bindings = {"Scroll", "Exit", "Retry"};
  // What "ctrl+r" does; it may save the full-help flag first.
  std::function<tui::Cmd(const ScreenChrome&)> retry{};
  // The keys asked for on Init.
  std::vector<std::string> startKeys = {kToggledControlsKey};
  // Init and every window size clear the terminal.
  bool clearScreen = true;
  // "ctrl+k" saves the full-help flag at once; otherwise it is saved with
  // the next move.
  bool saveToggleAtOnce = true;
  // "ctrl+e" saves the full-help flag before the exit warning.
  bool saveToggleOnExit = false;
};

class FailurePage {
 public:
  // recordProblem says why the parameters are not under "data/" (empty
  // when they are); paramsPath is then where they went, if anywhere.
  FailurePage(FailurePageSpec spec, const std::vector<std::string>& log, std::string logPath,
              std::string paramsPath, std::string recordProblem, ScreenSize size);

  tui::Cmd Init() const;
  // Window sizes lay the page out again; "ctrl+r" retries, "ctrl+e" opens
  // the exit warning, "ctrl+k" flips the full help, any other key scrolls
  // the log.
  tui::Cmd Handle(const tui::Msg& msg);
  std::string View(ScreenSize size) const;

  ScreenChrome chrome;
  FailureLog log;
  std::string logFilePath;
  std::string paramsFilePath;
  std::string recordProblem;

 private:
  struct Layout {
    std::string tail;  // the text under the log
    int boxHeight = 0;
    bool spaced = true;  // the blank rows around the tail are kept
  };
  Layout layout(ScreenSize size) const;
  std::string tail(ScreenSize size, bool withDetails) const;

  FailurePageSpec spec_;
  ScreenSize size_;
};

// FailureModel gives a screen that is nothing but a FailurePage the model
// contract: Model derives from FailureModel<Model> and hands the page's
// arguments to the constructor. Model must be copyable.
template <typename Model>
class FailureModel : public FailurePage {
 public:
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const {
    Model next = static_cast<const Model&>(*this);
    tui::Cmd cmd = next.Handle(msg);
    return {std::move(next), std::move(cmd)};
  }
  std::string View() const { return FailurePage::View(CurrentScreenSize()); }
  std::string View(ScreenSize size) const { return FailurePage::View(size); }

 protected:
  using FailurePage::FailurePage;
};

// The page of a failed plan run, which also keeps where the run stood (for
// the record: the title shows the run as interrupted). Model gives its
// FailurePageSpec as a static Spec().
template <typename Model>
class RunFailureModel : public FailureModel<Model> {
 public:
  RunFailureModel(const std::vector<std::string>& log, std::string logPath, std::string paramsPath,
                  std::string stepText, std::string totalText, std::string recordProblem,
                  ScreenSize size)
      : FailureModel<Model>(Model::Spec(), log, std::move(logPath), std::move(paramsPath),
                            std::move(recordProblem), size),
        StepNumber(std::move(stepText)),
        TotalSteps(std::move(totalText)) {}

  std::string StepNumber;
  std::string TotalSteps;
};

}  // namespace ondra::wizard::runkit
