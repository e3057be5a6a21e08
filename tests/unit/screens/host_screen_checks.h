#pragma once

// Checks shared by the four host-name screens, which differ only in their
// key, texts and two rules (whether "ctrl+e" saves, whether the body wraps).
// Each screen's test file runs them with its own expectations.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "commands.h"
#include "support/case_text.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::testing {

struct HostScreenTexts {
  std::string key;
  std::string title;
  std::string prompt;
  std::string helpHeading;  // a line of the help page
  bool exitSaves = true;
  // The key of the host this one must not be (a replica's primary).
  std::string distinctFrom = "";
};

struct HostNameCase {
  std::string name;
  std::string host;
  bool valid;
};

inline std::string Label(size_t length) { return std::string(length, 'a'); }

// A name of exactly this many bytes: labels of 63 joined by dots, then the
// remainder as a last label.
inline std::string NameOfLength(size_t length) {
  std::string name;
  while (name.size() + 64 < length) name += Label(63) + ".";
  return name + Label(length - name.size());
}

inline const std::vector<HostNameCase>& HostNameCases() {
  static const std::vector<HostNameCase> cases = {
      {"253 bytes", NameOfLength(253), true},
      {"254 bytes", NameOfLength(254), false},
      {"label of 63", Label(63) + ".example.com", true},
      {"label of 64", Label(64) + ".example.com", false},
      {"leading hyphen", "-kx.example.com", false},
      {"trailing hyphen", "kx-.example.com", false},
      {"inner hyphen", "kx-primary.example.com", true},
      {"two dots", "kx..example.com", false},
      {"trailing dot", "kx.example.com.", false},
      {"single label", "primary", false},
      {"empty", "", false},
      {"blank", " ", false},
      {"leading blank", " kx.example.com", false},
      {"underscore", "kx_primary.example.com", false},
      {"IPv4", "10.0.0.1", true},
      {"upper case kept", "KX.Example.COM", true},
  };
  return cases;
}

inline std::string PlainView(const auto& model, ScreenSize size = {100, 30}) {
  return tui::style::StripAnsi(model.View(size));
}

inline std::vector<std::string> LinesOf(const std::string& view) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = view.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(view.substr(start, end - start));
  }
  lines.push_back(view.substr(start));
  return lines;
}

// The screen fills the terminal exactly and no line runs past its edge.
inline void ExpectFillsTerminal(const std::string& view, ScreenSize size) {
  std::vector<std::string> lines = LinesOf(tui::style::StripAnsi(view));
  EXPECT_EQ(static_cast<int>(lines.size()), size.height) << view;
  for (const std::string& line : lines) {
    EXPECT_LE(tui::style::Width(line), size.width) << ondra::testing::CaseText(line);
  }
}

inline const DataStore& SavedValues(const std::vector<tui::Msg>& msgs) {
  return std::any_cast<const SaveDataMsg&>(msgs.at(0)).Values;
}

// Each name typed (pasted) into a fresh screen and confirmed: a valid one is
// saved as typed and the screen moves on; another shows the error and stays.
template <typename M, typename Make>
void ExpectHostNamesChecked(Make make, const HostScreenTexts& texts) {
  for (const HostNameCase& c : HostNameCases()) {
    SCOPED_TRACE(c.name);
    M model = make();
    if (!c.host.empty()) model = model.Update(ondra::testing::Paste(c.host)).first;
    auto msgs = RunCmd(Press(model, {"enter"}));
    bool errorShown = PlainView(model).find("- Invalid hostname") != std::string::npos;
    EXPECT_EQ(errorShown, !c.valid);
    if (!c.valid) {
      EXPECT_TRUE(msgs.empty());
      continue;
    }
    ASSERT_EQ(Describe(msgs),
              (std::vector<std::string>{"save:" + texts.key + ",toggled_controls_state", "next"}));
    EXPECT_EQ(*DataAs<std::string>(SavedValues(msgs), texts.key), c.host);
  }
}

// Init asks for the key and the chrome's values; a stored name comes back
// into the field and shows; "ctrl+b" saves it unchecked; "ctrl+e" saves it
// or not.
template <typename M, typename Make>
void ExpectStoredNameRoundTrip(Make make, const HostScreenTexts& texts) {
  M model = make();
  const std::string other = texts.distinctFrom.empty() ? "" : "," + texts.distinctFrom;
  EXPECT_EQ(
      Outcome(model.Init()),
      (std::vector<std::string>{
          "get:" + texts.key + other + ",toggled_controls_state,currentStep,totalSteps", "blink"}));
  model = model.Update(ReceiveDataMsg{{{texts.key, std::string("not a host")}}}).first;
  EXPECT_NE(PlainView(model).find("> not a host"), std::string::npos) << PlainView(model);

  auto back = RunCmd(Press(model, {"ctrl+b"}));
  ASSERT_EQ(Describe(back),
            (std::vector<std::string>{"save:" + texts.key + ",toggled_controls_state", "prev"}));
  EXPECT_EQ(*DataAs<std::string>(SavedValues(back), texts.key), "not a host");

  std::vector<std::string> exit = {"warning"};
  if (texts.exitSaves) exit.insert(exit.begin(), "save:" + texts.key + ",toggled_controls_state");
  EXPECT_EQ(Outcome(Press(model, {"ctrl+e"})), exit);
}

// A replica on its primary's host is refused in the words of the pre-flight
// check, letter case aside; another host passes.
template <typename M, typename Make>
void ExpectDistinctFromItsPrimary(Make make, const HostScreenTexts& texts) {
  struct Case {
    const char* host;
    bool refused;
  };
  for (const Case& c : {Case{"kx.example.com", true}, Case{"KX.Example.com", true},
                        Case{"kx-other.example.com", false}}) {
    SCOPED_TRACE(c.host);
    M model = make();
    model =
        model.Update(ReceiveDataMsg{{{texts.distinctFrom, std::string("kx.example.com")}}}).first;
    model = model.Update(ondra::testing::Paste(c.host)).first;
    auto msgs = RunCmd(Press(model, {"enter"}));
    const std::string error = "- " + texts.key + ": the same host as " + texts.distinctFrom;
    EXPECT_EQ(PlainView(model).find(error) != std::string::npos, c.refused) << PlainView(model);
    EXPECT_EQ(msgs.empty(), c.refused);
  }
}

// Title, prompt, help bar and help page, at both sizes the wizard is used in.
template <typename M, typename Make>
void ExpectLooks(Make make, const HostScreenTexts& texts) {
  M model = make();
  model = model.Update(ReceiveDataMsg{{{"currentStep", 9}, {"totalSteps", 18}}}).first;
  std::string view = PlainView(model);
  EXPECT_EQ(view.rfind(texts.title + " ", 0), 0u) << view;
  EXPECT_NE(view.find("Progress: 50%"), std::string::npos);
  EXPECT_NE(view.find(texts.prompt + "> "), std::string::npos) << view;
  EXPECT_NE(view.find("CTRL+B"), std::string::npos);
  EXPECT_NE(view.find("CTRL+H"), std::string::npos);
  EXPECT_EQ(view.find("navigate"), std::string::npos);  // no up/down entry

  // A long name, rejected, with the error line, fits at both sizes.
  model = model.Update(ondra::testing::Paste(NameOfLength(253) + "_")).first;
  Press(model, {"enter"});
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    ExpectFillsTerminal(model.View(size), size);
    // The error says what is wanted, wrapped or not.
    std::string flat = PlainView(model, size);
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_NE(flat.find("- Invalid hostname: enter a fully qualified domain name, such as "),
              std::string::npos)
        << flat;
  }

  Press(model, {"ctrl+h"});
  std::string help = PlainView(model);
  EXPECT_EQ(help.rfind(texts.title + " - Help", 0), 0u) << help;
  EXPECT_NE(help.find(texts.helpHeading), std::string::npos) << help;
  Press(model, {"x"});
  EXPECT_EQ(PlainView(model).find(" - Help"), std::string::npos);
}

}  // namespace ondra::wizard::screens::testing
