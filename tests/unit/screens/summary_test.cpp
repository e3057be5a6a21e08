/*
 * Drives the summary screen's Model through messages and key presses, then checks the commands it
 * returns and the text it draws. Receiving hands the model stored answers, and Press sends one
 * key; both pass on the model that Update returns, so later steps build on earlier ones.
 * ManyCompilers supplies a list far taller than the box for the scrolling and key tests. Commands
 * are inert until RunCmd or Outcome turns them into messages that can be compared.
 */
#include "wizard/components/kx/screens/summary/summary.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "commands.h"
#include "platform/environment.h"
#include "screen_fit.h"
#include "support/keys.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/summary/texts.h"

namespace ondra::wizard::screens::summary {
namespace {

using ondra::testing::Key;
using testing::Flat;
using testing::Outcome;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Default for both Update and View, so a key is handled for the same box size the test then draws.
constexpr ScreenSize kSmall{80, 24};

Model Receiving(Model model, DataStore values) {
  return model.Update(ReceiveDataMsg{std::move(values)}, kSmall).first;
}

// Writes the model that Update returns back into the caller's variable, so consecutive presses add
// up. The command comes back unrun; scrolling tests ignore it, key tests pass it to RunCmd.
tui::Cmd Press(Model& model, const std::string& key, ScreenSize size = kSmall) {
  auto [next, cmd] = model.Update(Key(key), size);
  model = next;
  return cmd;
}

// Numbers are padded to three digits, so host 7 is compiler007.example.com and the 200 names used
// here have equal length.
Texts Hosts(int count) {
  Texts hosts;
  for (int i = 1; i <= count; ++i) hosts.push_back(fmt::format("compiler{:03}.example.com", i));
  return hosts;
}

// The node count matters as much as the hosts: with 1000 nodes the summary text leaves the
// compiler line out, and there would be nothing to scroll.
DataStore ManyCompilers() {
  return {{"version", std::string("2025.8.0")},
          {"download_mode", std::string("direct")},
          {"primary_host", std::string("primary.example.com")},
          {"managed_node_count", std::string("2000")},
          {"compiler_hosts", Hosts(200)},
          {"currentStep", 17},
          {"totalSteps", 18}};
}

TEST(Summary, InitAsksForEveryAnswerItShows) {
  Model model = NewModel("install");
  // The keys arrive as one joined string, so their order is checked along with their presence. A
  // key added to the request must be added here at the same place.
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:version,current_version,upgrade_version,download_mode,primary_host,"
                      "replica_host,dns_alt_names,sshUser,sshKeyPath,compiler_hosts,"
                      "primary_postgresql_host,replica_postgresql_host,toggled_controls_state,"
                      "totalSteps,currentStep,managed_node_count,disaster_recovery_enabled,"
                      "sshCredentialsRequired"}));
}

TEST(Summary, ReceivedDataFillsTheBoxAndClearsTheScreen) {
  struct Case {
    std::string path;
    std::string title;
    std::string line;
    std::string closing;
  };
  // Both paths receive the same three versions below; the path decides which are shown. Install
  // prints "version", while upgrade prints "upgrade_version" on its own line.
  std::vector<Case> cases = {
      {"install", "Install - Review and install", "Kolvex version: 2025.8.0", kInstallClosing},
      {"upgrade", "Upgrade - Review and upgrade", "Upgrade to Kolvex version: 2025.8.0",
       kUpgradeClosing},
  };
  for (const auto& c : cases) {
    auto [model, cmd] =
        NewModel(c.path).Update(ReceiveDataMsg{{{"version", std::string("2025.8.0")},
                                                {"upgrade_version", std::string("2025.8.0")},
                                                {"current_version", std::string("2023.8.8")}}},
                                kSmall);
    EXPECT_EQ(Outcome(cmd), (Outcomes{"clear"}));
    for (ScreenSize size : testing::CheckedSizes()) {
      std::string view = model.View(size);
      std::string plain = tui::style::StripAnsi(view);
      // rfind with position 0 can match only at the start, so this is a starts-with check on the
      // title.
      EXPECT_EQ(plain.rfind(c.title + " ", 0), 0u) << plain;
      EXPECT_NE(plain.find("╭"), std::string::npos) << plain;
      EXPECT_NE(plain.find("│" + c.line), std::string::npos) << plain;
      // The closing text must come right after the box's bottom right corner. Both sides are
      // flattened because the text wraps differently at each size.
      EXPECT_NE(Flat(view).find("╯  " + Flat(c.closing) + " "), std::string::npos) << plain;
      EXPECT_TRUE(testing::Fits(view, size));
    }
  }
}

// Two hundred compiler names make a summary many times the box's height:
// paging down shows every name, and the last page ends the list.
TEST(Summary, ManyCompilersCanBeReadToTheEndAt80x24) {
  Model model = Receiving(NewModel("install"), ManyCompilers());
  std::string seen;
  std::string page = model.View(kSmall);
  EXPECT_NE(page.find("█"), std::string::npos) << page;
  // Ends when a press no longer changes the page; the bound of 100 only keeps a list that never
  // settles from looping on. Each page is added to "seen" before the press, so the first and the
  // last page are both included.
  for (int presses = 0; presses < 100; ++presses) {
    ASSERT_TRUE(testing::Fits(page, kSmall));
    seen += tui::style::StripAnsi(page);
    Press(model, "pgdown");
    std::string next = model.View(kSmall);
    if (next == page) break;
    page = next;
  }
  for (const std::string& host : Hosts(200)) {
    EXPECT_NE(seen.find(host), std::string::npos) << host;
  }
  // After the loop "page" still holds the last page. The space after the name shows that no comma
  // follows, so host 200 closes the list.
  EXPECT_NE(tui::style::StripAnsi(page).find("compiler200.example.com "), std::string::npos)
      << page;
  EXPECT_TRUE(model.Box(kSmall).AtBottom());

  // Back to the top with the other scroll keys.
  Press(model, "home");
  EXPECT_NE(tui::style::StripAnsi(model.View(kSmall)).find("│Kolvex version: 2025.8.0"),
            std::string::npos);
  Press(model, "end");
  EXPECT_TRUE(model.Box(kSmall).AtBottom());
  Press(model, "pgup");
  EXPECT_FALSE(model.Box(kSmall).AtBottom());
}

TEST(Summary, AnswersShowAsTypedNotAsMarkdown) {
  // Underscores, asterisks, backslashes and angle brackets would change or vanish if answers went
  // through Markdown. The SSH lines need sshCredentialsRequired to be true, or they are left out.
  Model model =
      Receiving(NewModel("install"), {{"sshCredentialsRequired", true},
                                      {"sshUser", std::string("svc_kx")},
                                      {"sshKeyPath", std::string(R"(C:\Users\me\.ssh\*id_rsa*)")},
                                      {"primary_host", std::string("<b>primary</b>")}});
  std::string plain = tui::style::StripAnsi(model.View({100, 30}));
  EXPECT_NE(plain.find(R"(SSH key file path: C:\Users\me\.ssh\*id_rsa*)"), std::string::npos)
      << plain;
  EXPECT_NE(plain.find("Primary server: <b>primary</b>"), std::string::npos) << plain;
  EXPECT_NE(plain.find("SSH username: svc_kx"), std::string::npos) << plain;
}

TEST(Summary, KeysAndWhatTheySave) {
  struct Case {
    std::string path;
    std::string key;
    Outcomes outcome;
  };
  // Outcomes are compared in order: ctrl+b must save before it goes back. Here ctrl+e only warns
  // and enter only moves on, with nothing saved, and a scroll key yields no message.
  std::vector<Case> cases = {
      {"install", "ctrl+b", {"save:toggled_controls_state", "prev"}},
      {"install", "ctrl+e", {"warning"}},
      {"install", "ctrl+k", {"save:toggled_controls_state"}},
      {"install", "enter", {"next"}},
      {"upgrade", "enter", {"next"}},
      {"upgrade", "down", {}},
  };
  for (const auto& c : cases) {
    Model model = Receiving(NewModel(c.path), ManyCompilers());
    auto msgs = RunCmd(Press(model, c.key));
    EXPECT_EQ(testing::Describe(msgs), c.outcome) << c.path << " " << c.key;
  }
  Model model = NewModel("install");
  // On a model that has received no data, the first ctrl+k must save false. The reference any_cast
  // throws if the first message is not a save, which also fails the test.
  auto msgs = RunCmd(Press(model, "ctrl+k"));
  EXPECT_FALSE(*DataAs<bool>(std::any_cast<const SaveDataMsg&>(msgs.at(0)).Values,
                             "toggled_controls_state"));
}

TEST(Summary, HelpPagePerPath) {
  for (const auto& [path, title] : std::vector<std::pair<std::string, std::string>>{
           {"install", "Install - Review and install - Help"},
           {"upgrade", "Upgrade - Review and upgrade - Help"}}) {
    Model model = NewModel(path);
    Press(model, "ctrl+h");
    std::string help = tui::style::StripAnsi(model.View({100, 30}));
    EXPECT_EQ(help.rfind(title, 0), 0u) << help;
    EXPECT_EQ(help.find("not found"), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::summary
