/*
 * Covers the version screen from its release list to the choice it saves. DecodeReleases turns
 * JSON into releases, the Model offers them as cursor rows, and received data moves the cursor to
 * an earlier choice and supplies the installed version. Enter then saves the highlighted release
 * and moves on, or in upgrade mode refuses one that isn't newer than the installed one. The mode
 * also picks the key: install uses "version", upgrade uses "upgrade_version".
 */
#include "wizard/components/kx/screens/version/version.h"

#include <gtest/gtest.h>

#include "base/addresses.h"
#include "commands.h"
#include "screen_fit.h"
#include "support/case_text.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/version/texts.h"

namespace ondra::wizard::screens::version {
namespace {

using testing::Flat;
using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

// The command returned with the new model is dropped, so what the screen asks for on receiving
// data is not checked by tests that use this.
Model Receiving(Model model, DataStore values) {
  return model.Update(ReceiveDataMsg{std::move(values)}).first;
}

std::string Saved(const std::vector<tui::Msg>& msgs, const std::string& key) {
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs.at(0)).Values;
  const auto* value = DataAs<std::string>(saved, key);
  return value ? *value : "<none>";
}

TEST(Releases, EmbeddedListInDisplayOrder) {
  auto releases = LoadReleases();
  ASSERT_TRUE(releases) << releases.error().message();
  ASSERT_EQ(releases->size(), 3u);
  // Tests below address these releases by row, so 0 is 2025.8.0 and 2 is 2021.7.9. A change to the
  // embedded list needs changes to those row numbers and expected names as well.
  const std::vector<std::vector<std::string>> expected = {
      {"2025.8.0", "January 2026", "latest"},
      {"2023.8.8", "January 2026", "long-term support"},
      {"2021.7.9", "August 2024", "long-term support"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const Release& release = (*releases)[i];
    EXPECT_EQ((std::vector<std::string>{release.name, release.releaseDate, release.label}),
              expected[i]);
  }
}

TEST(Releases, MissingDateAndLabelReadAsEmpty) {
  // Only the name is required; the other fields fall back to empty text instead of making the list
  // fail.
  auto releases = DecodeReleases(R"([{"name": "1.2.3"}])");
  ASSERT_TRUE(releases) << releases.error().message();
  ASSERT_EQ(releases->size(), 1u);
  EXPECT_EQ((*releases)[0].name, "1.2.3");
  EXPECT_EQ((*releases)[0].releaseDate, "");
  EXPECT_EQ((*releases)[0].label, "");
}

// One input that must be refused, with the complete error message expected for it.
struct BadList {
  const char* name;
  std::string text;
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadList's namespace. It
// prints the case name instead of the whole input.
void PrintTo(const BadList& c, std::ostream* out) { *out << c.name; }

class ReleaseListRefused : public ::testing::TestWithParam<BadList> {};

TEST_P(ReleaseListRefused, WithAnErrorThatQuotesNothing) {
  auto releases = DecodeReleases(GetParam().text);
  ASSERT_FALSE(releases);
  EXPECT_EQ(releases.error().message(), GetParam().error);
  // Several inputs carry the word "secret" as content. Errors may name a record, a field or a
  // position, but must not repeat text from the list.
  EXPECT_EQ(releases.error().message().find("secret"), std::string::npos);
}

// Records are counted from 1, so a missing name in the second record reads "release 2". In the
// syntax case the input is 17 characters long, and the unterminated string is reported at column
// 18, just past its end. The lambda makes each name part of the test's name, so names must be
// unique and plain alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseListRefused,
    ::testing::Values(
        BadList{"NotAnArray", R"({"name": "secret"})", "release list: not a JSON array"},
        BadList{"Empty", "[]", "release list: no releases"},
        BadList{"RecordNotObject", R"(["secret"])", "release 1: not a JSON object"},
        BadList{"NoName", R"([{"name": "1.0.0"}, {"label": "secret"}])", "release 2: no \"name\""},
        BadList{"NameNotText", R"([{"name": 2025}])", "release 1: \"name\" is not text"},
        BadList{"LabelNotText", R"([{"name": "1", "label": ["secret"]}])",
                "release 1: \"label\" is not text"},
        BadList{"Syntax", R"([{"name": "secret)",
                "release list: syntax error at line 1, column 18: unterminated string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Version, FallbackListWhenAsked) {
  // The second argument asks for the fallback list, which has two entries and its own "latest"
  // release, 2023.8.0, a version that isn't in the embedded list.
  Model model = NewModel("install", true);
  EXPECT_EQ(model.cursor.choices, (std::vector<std::string>{"2023.8.0", "2021.7.9"}));
  EXPECT_NE(Flat(model.View()).find("[*] 2023.8.0 - August 2024 (latest) [ ] 2021.7.9"),
            std::string::npos);
}

TEST(Version, InitAsksForTheChoiceAndWhatDecidesTheWayBack) {
  Model model = NewModel("upgrade", false);
  // is_trial and the two compiler counts are requested because they decide where ctrl+b leads. The
  // order of the keys is part of the check.
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:version,upgrade_version,current_version,toggled_controls_state,"
                      "totalSteps,currentStep,is_trial,p1_compiler_count,"
                      "p1_suggested_compiler_count"}));
}

TEST(Version, RowsQuestionAndNote) {
  for (const auto& [mode, question, title] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"install", "Which KX version do you want to install?", "Install - Version"},
           {"upgrade", "Which KX version do you want to upgrade to?", "Upgrade - Version"}}) {
    Model model = NewModel(mode, false);
    std::string view = tui::style::StripAnsi(model.View({100, 30}));
    EXPECT_EQ(view.rfind(title + " ", 0), 0u) << view;
    // Checks the rows together with the blank lines around them, and that the note starts right
    // after the list. The note itself wraps, so its full text is looked for in the flattened view
    // below.
    EXPECT_NE(view.find(question + "\n\n"
                                   "[*] 2025.8.0 - January 2026 (latest)\n"
                                   "[ ] 2023.8.8 - January 2026 (long-term support)\n"
                                   "[ ] 2021.7.9 - August 2024 (long-term support)\n\n"
                                   "Note: KX version 2021.7.9 enters"),
              std::string::npos)
        << view;
    EXPECT_NE(Flat(view).find(kEndOfLifeNote), std::string::npos) << view;
  }
}

TEST(Version, NoteColourFollowsTheBackground) {
  // Colour profile and background are global to the process, so both are saved here and put back
  // before the first expectation. Otherwise later tests would draw with these settings.
  auto profile = tui::style::ColorProfile();
  bool wasDark = tui::style::HasDarkBackground();
  tui::style::SetColorProfile(tui::style::Profile::Ansi256);
  // Built before either background is set and then drawn twice, so the note's colour has to be
  // chosen when drawing: 214 on dark, 130 on light.
  Model model = NewModel("install", false);
  tui::style::SetDarkBackground(true);
  std::string dark = model.View();
  tui::style::SetDarkBackground(false);
  std::string light = model.View();
  tui::style::SetDarkBackground(wasDark);
  tui::style::SetColorProfile(profile);
  EXPECT_NE(dark.find("38;5;214m"), std::string::npos);
  EXPECT_NE(light.find("38;5;130m"), std::string::npos);
}

TEST(Version, UpgradeToTheInstalledReleaseIsRefused) {
  Model model = Receiving(NewModel("upgrade", false),
                          {{"current_version", std::string("2023.8.8")}, {"currentStep", 5}});
  std::string view = tui::style::StripAnsi(model.View({100, 30}));
  EXPECT_NE(view.find("[ ] 2023.8.8 - January 2026 (long-term support) (installed)\n"),
            std::string::npos)
      << view;

  // Down reaches 2023.8.8, the installed release, so enter must give no message at all: nothing
  // saved and no move to the next screen.
  EXPECT_TRUE(Outcome(Press(model, {"down", "enter"})).empty());
  EXPECT_FALSE(model.validation);
  // The refusal adds lines to the screen, so the fit is checked again at each size with the
  // message showing.
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string refused = model.View(size);
    EXPECT_NE(Flat(refused).find(std::string(kSameVersion) + addresses::kOndraDownloadPage),
              std::string::npos)
        << refused;
    EXPECT_TRUE(testing::Fits(refused, size));
  }

  // Goes on with the refused model: moving up to 2025.8.0 and pressing enter must work, so a
  // refusal doesn't block a later valid choice.
  auto msgs = RunCmd(Press(model, {"up", "enter"}));
  EXPECT_EQ(testing::Describe(msgs),
            (Outcomes{"save:toggled_controls_state,upgrade_version", "next"}));
  EXPECT_EQ(Saved(msgs, "upgrade_version"), "2025.8.0");
}

// Upgrade mode takes only a release newer than the installed one; an older
// one is refused with its own line, never saved, and so is every release
// over an installed one that does not read as a version.
TEST(Version, UpgradeTakesOnlyANewerRelease) {
  constexpr const char* kUnreadable =
      "The installed Kolvex version \"not a version\" does not read as a version";
  struct Case {
    const char* installed;
    int row;              // of 2025.8.0, 2023.8.8, 2021.7.9
    const char* refusal;  // the line shown, or null when the choice is saved
  };
  // Versions are compared part by part, so 2023.8.8 counts as older than an installed 2023.8.9. A
  // pre-release comes before its release, which makes 2023.8.8 an upgrade from 2023.8.8-rc.1.
  // Unreadable text refuses even the newest row, but an empty installed version refuses nothing,
  // not even the oldest.
  const Case cases[] = {
      {"2023.8.8", 0, nullptr},          {"2023.8.8", 1, kSameVersion},
      {"2023.8.8", 2, kOlderVersion},    {"2025.8.0", 1, kOlderVersion},
      {"2023.8.9", 1, kOlderVersion},    {"2021.7.9", 1, nullptr},
      {"2023.8.8-rc.1", 1, nullptr},     {"not a version", 2, kUnreadable},
      {"not a version", 0, kUnreadable}, {"", 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.installed) + " row " + std::to_string(c.row));
    Model model =
        Receiving(NewModel("upgrade", false), {{"current_version", std::string(c.installed)}});
    // The count constructor repeats "down" once per row, so row 2 becomes down, down, enter and
    // row 0 is just enter.
    std::vector<std::string> keys(c.row, "down");
    keys.push_back("enter");
    auto msgs = RunCmd(Press(model, keys));
    std::string view = Flat(model.View({100, 30}));
    for (const char* line : {kSameVersion, kOlderVersion, kUnreadable}) {
      // Compares pointers, not text, so a case must name the same constant as this loop; a retyped
      // literal might not match. With a null refusal none of the three lines may appear, otherwise
      // exactly the expected one.
      EXPECT_EQ(view.find(line) != std::string::npos, line == c.refusal) << view;
    }
    if (c.refusal != nullptr) {
      EXPECT_TRUE(msgs.empty());
      continue;
    }
    EXPECT_EQ(testing::Describe(msgs),
              (Outcomes{"save:toggled_controls_state,upgrade_version", "next"}));
    EXPECT_EQ(Saved(msgs, "upgrade_version"), model.releases[c.row].name);
  }
}

TEST(Version, InstallModeNeverChecksTheInstalledRelease) {
  Model model =
      Receiving(NewModel("install", false), {{"current_version", std::string("2023.8.8")}});
  // Chooses the very release that is installed, which upgrade mode would refuse. Here it is saved
  // under "version" and validation stays true.
  auto msgs = RunCmd(Press(model, {"down", "enter"}));
  EXPECT_EQ(testing::Describe(msgs), (Outcomes{"save:toggled_controls_state,version", "next"}));
  EXPECT_EQ(Saved(msgs, "version"), "2023.8.8");
  EXPECT_TRUE(model.validation);
}

TEST(Version, SavedChoiceIsHighlightedOnReturn) {
  struct Case {
    std::string mode;
    DataStore stored;
    std::string highlighted;
  };
  std::vector<Case> cases = {
      {"install", {}, "2025.8.0"},
      {"install", {{"version", std::string("2021.7.9")}}, "2021.7.9"},
      // Each mode reads its own key.
      {"install", {{"upgrade_version", std::string("2021.7.9")}}, "2025.8.0"},
      {"upgrade", {{"upgrade_version", std::string("2023.8.8")}}, "2023.8.8"},
      {"upgrade", {{"version", std::string("2023.8.8")}}, "2025.8.0"},
      // A release no longer offered leaves the cursor where it was.
      {"install", {{"version", std::string("2019.1.1")}}, "2025.8.0"},
  };
  for (const auto& c : cases) {
    // Receiving the data is enough to move the cursor; no key is pressed. With nothing stored it
    // stays on the first row.
    Model model = Receiving(NewModel(c.mode, false), c.stored);
    EXPECT_EQ(model.cursor.Selected(), c.highlighted) << c.mode;
  }
}

TEST(Version, BackLeadsToPlanningOnlyAfterIt) {
  struct Case {
    const char* name;
    DataStore stored;
    std::string move;
  };
  // Without is_trial stored as a bool, back leads to "load-session". A trial gives "prev" even
  // with a suggested count of 2. Production gives "prev" when no compilers are counted, and
  // "load-session" for a suggested count of 3 or a resumed count of 3.0, a double because that is
  // how session files return numbers.
  std::vector<Case> cases = {
      {"no planning answers (upgrade)", {}, "load-session"},
      {"trial", {{"is_trial", true}, {"p1_suggested_compiler_count", 2}}, "prev"},
      {"production without compilers", {{"is_trial", false}}, "prev"},
      {"production, recommendation kept",
       {{"is_trial", false}, {"p1_suggested_compiler_count", 3}},
       "load-session"},
      {"production, resumed count",
       {{"is_trial", false}, {"p1_compiler_count", 3.0}},
       "load-session"},
      // Read literally: a count of this run (an int) does not count as added.
      {"production, count of this run", {{"is_trial", false}, {"p1_compiler_count", 3}}, "prev"},
      {"is_trial of another type", {{"is_trial", std::string("true")}}, "load-session"},
  };
  for (const auto& c : cases) {
    Model model = Receiving(NewModel("install", false), c.stored);
    // Going back saves the highlighted release before the move, whichever way it leads.
    EXPECT_EQ(Outcome(Press(model, {"ctrl+b"})),
              (Outcomes{"save:toggled_controls_state,version", c.move}))
        << c.name;
  }
}

TEST(Version, ExitSavesThenWarns) {
  Model model = NewModel("install", false);
  // Up from the first row wraps around to the last, so the choice saved ahead of the warning is
  // 2021.7.9.
  EXPECT_EQ(Outcome(Press(model, {"up", "ctrl+e"})),
            (Outcomes{"save:toggled_controls_state,version", "warning"}));
  EXPECT_EQ(model.cursor.Selected(), "2021.7.9");
}

TEST(Version, HelpPagePerMode) {
  for (const auto& [mode, title] : std::vector<std::pair<std::string, std::string>>{
           {"install", "Install - Version - Help"}, {"upgrade", "Upgrade - Version - Help"}}) {
    Model model = NewModel(mode, false);
    Press(model, {"ctrl+h"});
    std::string help = tui::style::StripAnsi(model.View({100, 30}));
    EXPECT_EQ(help.rfind(title, 0), 0u) << help;
    EXPECT_EQ(help.find("not found"), std::string::npos) << help;
    // While help is open, enter only closes it: no release is saved and the wizard doesn't move
    // on.
    EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
    EXPECT_FALSE(model.chrome.helpDisplayed);
  }
}

TEST(Version, FitsTheTerminal) {
  for (ScreenSize size : testing::CheckedSizes()) {
    // Upgrade mode with an installed release and step counters puts more on the screen than a
    // fresh install: one row gains the "(installed)" mark.
    Model model = Receiving(
        NewModel("upgrade", false),
        {{"current_version", std::string("2021.7.9")}, {"currentStep", 3}, {"totalSteps", 9}});
    EXPECT_TRUE(testing::Fits(model.View(size), size));
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::version
