// The conversion road through the main model: the question, the
// confirmation, a failed run and its retry, a successful run and the
// question after it, in a workflow shaped like the upgrade's around them.

#include <deque>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "convert_support.h"
#include "tui/widgets/spinner.h"
#include "wizard/common/data_numbers.h"
#include "wizard/components/kx/screens/upgrade/confirmConvert/confirmConvert.h"
#include "wizard/components/kx/screens/upgrade/continueUpgrade/continueUpgrade.h"
#include "wizard/components/kx/screens/upgrade/conversionRequired/conversionRequired.h"
#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"
#include "wizard/mainModel.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using ::testing::HasSubstr;
using namespace convert_testing;

// A screen that only shows its name: the steps around the conversion.
struct Stub {
  std::string name;
  tui::Cmd Init() { return {}; }
  std::pair<Stub, tui::Cmd> Update(const tui::Msg&) const { return {*this, {}}; }
  std::string View() const { return name; }
};

Step MakeStep(tui::Model screen, std::string name = {}, bool converting = false) {
  Step step;
  step.Screen = std::move(screen);
  step.Name = std::move(name);
  if (converting) {
    step.ExcludedFromStepCount = true;
    step.Condition = [](const DataStore& data) { return DataIsTrue(data, "convert_required"); };
  }
  return step;
}

workflows::Registry UpgradeRegistry() {
  StageList stages{workflows::MakeStage(
      {MakeStep(Stub{"credentials"}, "sshcredentials"), MakeStep(Stub{"discovery"}),
       MakeStep(conversionRequired::NewModel(), "conversionRequired", true),
       MakeStep(confirmConvert::NewModel(), "", true),
       MakeStep(convertProgress::NewModel(), "", true),
       MakeStep(continueUpgrade::NewModel(), "", true), MakeStep(Stub{"release"}, "version")})};
  return {{"kxUpgrade", workflows::MakeWorkflow("kxUpgrade", std::move(stages))}};
}

class ConvertRoad : public ConvertEnv {
 protected:
  void SetUp() override {
    ConvertEnv::SetUp();
    DataStore data = AllHosts();
    data["convert_required"] = true;
    data["sshUser"] = std::string("admin");
    data["config"] = std::map<std::string, std::string>{{"OndraLog", "ondra.log"}};
    ScreenFactories factories{[] { return tui::Model(Stub{"installationType"}); },
                              [](std::vector<std::string>) { return tui::Model(Stub{"warning"}); },
                              [] { return tui::Model(Stub{"sessions"}); }};
    model_ = std::make_unique<mainModel>(factories, UpgradeRegistry(), data);
    Send(SetWorkflowMsg{"kxUpgrade"});
    Send(NextScreenMsg{});  // past the credentials
    Send(NextScreenMsg{});  // and the discovery
  }

  // Delivers the message and runs what follows from it as the program
  // would, in order, until nothing is left: sequences one after another,
  // the output of a run line by line. Animation timers are not followed
  // (they never end), nor is a quit.
  void Send(const tui::Msg& first) {
    std::deque<tui::Msg> messages{first};
    while (!messages.empty()) {
      tui::Msg msg = std::move(messages.front());
      messages.pop_front();
      if (tui::MsgAs<tui::widgets::SpinnerTickMsg>(msg) ||
          tui::MsgAs<tui::widgets::CursorBlinkMsg>(msg)) {
        continue;
      }
      if (tui::MsgAs<tui::QuitMsg>(msg)) {
        quit_ = true;
        continue;
      }
      auto [next, cmd] = model_->Update(msg);
      *model_ = std::move(next);
      std::deque<tui::Cmd> cmds{cmd};
      while (!cmds.empty()) {
        tui::Cmd run = std::move(cmds.front());
        cmds.pop_front();
        if (!run) continue;
        tui::Msg out = run();
        if (const auto* seq = tui::MsgAs<tui::SequenceMsg>(out)) {
          cmds.insert(cmds.begin(), seq->cmds.begin(), seq->cmds.end());
        } else if (const auto* batch = tui::MsgAs<tui::BatchMsg>(out)) {
          cmds.insert(cmds.begin(), batch->cmds.begin(), batch->cmds.end());
        } else if (out.has_value()) {
          messages.push_back(std::move(out));
        }
      }
    }
  }

  void Keys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) Send(Key(key));
  }

  // Types CONVERT into the confirmation's field and presses "enter". The
  // field answers focus and typing with its cursor's blinking timers, which
  // are not followed.
  void Confirm() {
    for (const std::string key : {"tab", "C", "O", "N", "V", "E", "R", "T"}) {
      auto [next, blinking] = model_->Update(Key(key));
      *model_ = std::move(next);
    }
    Send(Key("enter"));
  }

  template <typename Screen>
  const Screen* Active() const {
    return model_->ActiveScreen().As<Screen>();
  }
  std::string Shown() const { return Plain(model_->View()); }

  std::unique_ptr<mainModel> model_;
  bool quit_ = false;
};

TEST_F(ConvertRoad, AFailedConversionIsRetriedFromTheQuestionThenGoesOnToTheRelease) {
  ASSERT_NE(Active<conversionRequired::Model>(), nullptr) << Shown();
  EXPECT_THAT(Shown(), HasSubstr("Database server replica: dbr.example.com"));
  Keys({"down", "up", "enter"});
  ASSERT_NE(Active<confirmConvert::Model>(), nullptr) << Shown();
  EXPECT_THAT(Shown(), HasSubstr("Primary server replica:"));

  platform::SetEnv("TARROW_SIM_PLAN_SCENARIOS", "corvane::convert=fail", true);
  Confirm();
  ASSERT_NE(Active<convertFail::Model>(), nullptr) << Shown();
  EXPECT_THAT(Shown(), HasSubstr("❌ The conversion could not be completed."));

  // The retry asks the question again, from its first row, with the hosts.
  Keys({"ctrl+r"});
  EXPECT_TRUE(model_->Subscreens().empty());
  const auto* question = Active<conversionRequired::Model>();
  ASSERT_NE(question, nullptr) << Shown();
  EXPECT_EQ(question->cursor.position, 0);
  EXPECT_THAT(Shown(), HasSubstr("[*] Yes, show me the required changes"));
  EXPECT_THAT(Shown(), HasSubstr("Compilers: c1.example.com, c2.example.com"));

  platform::UnsetEnv("TARROW_SIM_PLAN_SCENARIOS");
  Keys({"enter"});
  Confirm();
  ASSERT_NE(Active<continueUpgrade::Model>(), nullptr) << Shown();
  // The four conversion screens share the discovery's step.
  EXPECT_EQ(model_->CurrentStepNumber(), 2);
  EXPECT_EQ(RecordedLines(RecordPath()).size(), 2u);
  Keys({"ctrl+b"});
  ASSERT_NE(Active<continueUpgrade::Model>(), nullptr) << Shown();
  Keys({"enter"});
  EXPECT_EQ(Shown(), "release");
  EXPECT_FALSE(quit_);
}

TEST_F(ConvertRoad, BackGoesToTheCredentialsAndNoLeaves) {
  Keys({"ctrl+b"});
  EXPECT_EQ(Shown(), "credentials");
  Send(NextScreenMsg{});
  Send(NextScreenMsg{});
  ASSERT_NE(Active<conversionRequired::Model>(), nullptr) << Shown();
  Keys({"down", "enter"});
  EXPECT_TRUE(quit_);
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
