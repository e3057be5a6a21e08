#include "wizard/components/kx/screens/sshUser/sshUser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::sshUser {
namespace {

using testing::Describe;
using testing::Outcome;
using testing::PlainView;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

constexpr const char* kMissing = "- You must provide an SSH username";
constexpr const char* kWrong = "- Invalid SSH username: use a lower-case letter";

// The view with the word wrap's breaks turned back into blanks.
std::string Flat(const Model& model, ScreenSize size = {100, 30}) {
  std::string view = PlainView(model, size);
  std::replace(view.begin(), view.end(), '\n', ' ');
  return view;
}

// Which error line shows: "" for none, "missing" or "wrong".
std::string ErrorShown(const Model& model) {
  const std::string view = Flat(model);
  const bool missing = view.find(kMissing) != std::string::npos;
  const bool wrong = view.find(kWrong) != std::string::npos;
  if (missing && wrong) return "both";
  return missing ? "missing" : wrong ? "wrong" : "";
}

TEST(SshUser, UserNamesAreCheckedOnEnter) {
  struct Case {
    const char* name;
    std::string user;
    bool valid;
  };
  const Case cases[] = {
      {"lower case", "admin", true},
      {"upper case", "Admin", false},
      {"underscore first", "_svc", true},
      {"hyphen and digit", "deploy-1", true},
      {"machine account", "machine$", true},
      {"dollar inside", "ma$chine", false},
      {"digit first", "1user", false},
      {"32 characters", "a" + std::string(31, 'b'), true},
      {"33 characters", "a" + std::string(32, 'b'), false},
      {"32 with the dollar", "a" + std::string(30, 'b') + "$", true},
      {"empty", "", false},
      {"blank inside", "ad min", false},
      {"at-sign", "admin@host", false},
      {"dot", "ad.min", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model = NewModel("install");
    if (!c.user.empty()) model = model.Update(ondra::testing::Paste(c.user)).first;
    auto msgs = RunCmd(Press(model, {"enter"}));
    EXPECT_EQ(ErrorShown(model), c.valid ? "" : c.user.empty() ? "missing" : "wrong");
    if (!c.valid) {
      EXPECT_TRUE(msgs.empty());
      continue;
    }
    ASSERT_EQ(Describe(msgs), (Outcomes{"save:sshUser,toggled_controls_state", "next"}));
    EXPECT_EQ(*DataAs<std::string>(testing::SavedValues(msgs), "sshUser"), c.user);
  }
}

// After a refused name the error line follows the field at every edit:
// gone for a valid name, back for a wrong or missing one.
TEST(SshUser, ErrorFollowsTheFieldOnceShown) {
  Model model = NewModel("install");
  model = model.Update(ondra::testing::Paste("Admin")).first;
  EXPECT_EQ(ErrorShown(model), "");  // nothing checked yet
  Press(model, {"enter"});
  EXPECT_EQ(ErrorShown(model), "wrong");
  struct Edit {
    std::vector<std::string> keys;
    const char* shown;
  };
  const Edit edits[] = {
      {{"backspace", "backspace", "backspace", "backspace", "backspace"}, "missing"},
      {{"a", "d", "m", "i", "n"}, ""},
      {{"@"}, "wrong"},
      {{"backspace"}, ""},
  };
  for (const Edit& edit : edits) {
    Press(model, edit.keys);
    EXPECT_EQ(ErrorShown(model), edit.shown) << model.screen.field.Value();
  }
  EXPECT_EQ(Outcome(Press(model, {"enter"})),
            (Outcomes{"save:sshUser,toggled_controls_state", "next"}));
}

TEST(SshUser, StoredNameComesBackAndLeavingSavesItUnchecked) {
  Model model = NewModel("upgrade");
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:sshUser,toggled_controls_state,currentStep,totalSteps", "blink"}));
  model = model.Update(ReceiveDataMsg{{{"sshUser", std::string("Not Valid")}}}).first;
  EXPECT_NE(PlainView(model).find("> Not Valid"), std::string::npos);
  for (const auto& [key, move] : {std::pair{"ctrl+b", "prev"}, std::pair{"ctrl+e", "warning"}}) {
    auto msgs = RunCmd(Press(model, {key}));
    ASSERT_EQ(Describe(msgs), (Outcomes{"save:sshUser,toggled_controls_state", move}));
    EXPECT_EQ(*DataAs<std::string>(testing::SavedValues(msgs), "sshUser"), "Not Valid");
  }
}

TEST(SshUser, TitleWithoutTrailingBlankAndNoHelpPage) {
  for (const auto& [mode, title] : {std::pair{"install", "Install - SSH credentials"},
                                    {"upgrade", "Upgrade - SSH credentials"}}) {
    Model model = NewModel(mode);
    model = model.Update(ReceiveDataMsg{{{"currentStep", 3}, {"totalSteps", 18}}}).first;
    std::string narrow = PlainView(model, {30, 30});
    EXPECT_EQ(narrow.rfind(std::string(title) + " Progress: 17%\n", 0), 0u) << narrow;
    std::string view = PlainView(model);
    EXPECT_NE(view.find("Enter your SSH username:\n> ssh_user"), std::string::npos) << view;
    EXPECT_EQ(view.find("CTRL+H"), std::string::npos);
    Press(model, {"ctrl+h"});
    EXPECT_EQ(PlainView(model).find(" - Help"), std::string::npos);
  }
}

TEST(SshUser, FitsBothSizesWithTheErrorLine) {
  Model model = NewModel("install");
  model = model.Update(ondra::testing::Paste(std::string(120, 'A'))).first;
  Press(model, {"enter"});
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    testing::ExpectFillsTerminal(model.View(size), size);
    EXPECT_NE(Flat(model, size).find(kWrong), std::string::npos);
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::sshUser
