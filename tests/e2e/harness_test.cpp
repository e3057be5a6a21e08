/*
 * Drives the counter program in a pseudo-terminal and checks what shows on its screen and how it
 * leaves the terminal. The tests built on Terminal start a fresh program each, wait for a first
 * text so that the interface is known to be up, act on it, and then wait again, because output is
 * read only inside such calls. One test checks the key names without a program, and the last one
 * goes through a shell, since it needs an input that is no terminal.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "e2e/key_bytes.h"
#include "e2e/terminal.h"

namespace ondra::e2e {
namespace {

TerminalOptions Counter(int cols = 80, int rows = 24, std::vector<std::string> args = {}) {
  return {.program = ONDRA_E2E_COUNTER, .args = std::move(args), .cols = cols, .rows = rows};
}

// Gives the first matching row, counted from 0, or -1 when there is none. With several matches the
// upper one wins, which the normal-screen test needs to notice stacked frames.
int RowWith(const Terminal& terminal, std::string_view text) {
  auto lines = terminal.Lines();
  for (size_t row = 0; row < lines.size(); ++row) {
    if (lines[row].find(text) != std::string::npos) return static_cast<int>(row);
  }
  return -1;
}

TEST(KeyBytesTest, NamesGiveWhatATerminalSends) {
  struct Case {
    std::string_view name;
    std::string_view bytes;
  };
  // The list type is spelled out because nested braces give the loop nothing to deduce it from.
  // For example, k is the 11th letter, so ctrl+k is 0x0b.
  for (auto [name, bytes] : std::initializer_list<Case>{
           {"enter", "\r"},
           {"ctrl+a", "\x01"},
           {"ctrl+k", "\x0b"},
           {"down", "\x1b[B"},
           {"shift+tab", "\x1b[Z"},
           {"ctrl+up", "\x1b[1;5A"},
           {"alt+x", "\x1bx"},
           {"alt+up", "\x1b[1;3A"},
           {"é", "é"},
           {"hello", "hello"},
       }) {
    EXPECT_EQ(KeyBytes(name), bytes) << name;
  }
  EXPECT_EQ(PasteBytes("a\nb"), "\x1b[200~a\nb\x1b[201~");
}

class ScreenSizeTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenSizeTest, ShowsTheViewCutToTheWindow) {
  auto [cols, rows] = GetParam();
  Terminal terminal(Counter(cols, rows));
  std::string size = "Size: " + std::to_string(cols) + "x" + std::to_string(rows);
  // A frame may arrive in more than one read: wait for its last line too.
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Screen().find(size) != std::string::npos && RowWith(terminal, "Ruler: ") >= 0;
  })) << terminal.Screen();
  EXPECT_EQ(terminal.Line(0), "Counter: 0");
  int ruler = RowWith(terminal, "Ruler: ");
  ASSERT_GE(ruler, 0);
  // The ruler line is 7 + 300 = 307 ASCII characters, wider than both windows, so its size in
  // bytes equals the columns kept: 100 or 40.
  EXPECT_EQ(terminal.Line(ruler).size(), static_cast<size_t>(cols)) << "long lines are cut";
  EXPECT_NE(terminal.Screen().find("Status: ✅ ok ❌ no 世界"), std::string::npos)
      << terminal.Screen();
  EXPECT_TRUE(terminal.AltScreen());
  EXPECT_FALSE(terminal.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, ScreenSizeTest,
                         testing::Values(std::pair{100, 30}, std::pair{40, 12}));

TEST(TerminalTest, KeysReachTheProgram) {
  Terminal terminal(Counter());
  ASSERT_TRUE(terminal.WaitForText("Counter: 0"));
  // Three steps up and one down leave 2.
  terminal.SendKeys({"+", "up", "up", "down"});
  EXPECT_TRUE(terminal.WaitForText("Counter: 2")) << terminal.Screen();
  // A paste returns from Update before the key handling, so neither the count nor the last key
  // changes. Its newline starts another row, which is why only the first line is expected after
  // "Pasted: ".
  terminal.Paste("pasted text\nsecond line");
  EXPECT_TRUE(terminal.WaitForText("Pasted: pasted text")) << terminal.Screen();
  terminal.SendKey("c");
  EXPECT_TRUE(terminal.WaitForText("Last key: c"));
  EXPECT_EQ(terminal.Line(0), "Counter: 2") << "a clear screen draws everything again";
}

TEST(TerminalTest, ResizeIsFollowed) {
  Terminal terminal(Counter(80, 24));
  ASSERT_TRUE(terminal.WaitForText("Size: 80x24"));
  terminal.Resize(50, 16);
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Screen().find("Size: 50x16") != std::string::npos &&
           RowWith(terminal, "Ruler: ") >= 0;
  })) << terminal.Screen();
  int ruler = RowWith(terminal, "Ruler: ");
  ASSERT_GE(ruler, 0);
  EXPECT_EQ(terminal.Line(ruler).size(), 50u);
  EXPECT_EQ(terminal.Line(0), "Counter: 0");
}

TEST(TerminalTest, CtrlCIsAnOrdinaryKey) {
  Terminal terminal(Counter());
  ASSERT_TRUE(terminal.WaitForText("Last key: none"));
  // With signals on, the line discipline would turn the ctrl+c byte into SIGINT and the program
  // would not read it as a key.
  EXPECT_FALSE(terminal.Modes().signals);
  EXPECT_FALSE(terminal.Modes().echo);
  terminal.SendKey("ctrl+c");
  ASSERT_TRUE(terminal.WaitForText("Last key: ctrl+c")) << terminal.Screen();
  EXPECT_TRUE(terminal.Running());
}

// One way to end the program, with the exit code it must then give. Since end is a plain function
// pointer, the lambdas used for it cannot capture anything.
struct Ending {
  const char* name;
  void (*end)(Terminal&);
  int code;
};

// GoogleTest finds this overload by its name and uses it to print the parameter in messages.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class RestoreTest : public testing::TestWithParam<Ending> {};

TEST_P(RestoreTest, TerminalIsGivenBack) {
  Terminal terminal(Counter());
  ASSERT_TRUE(terminal.WaitForText("Counter: 0"));
  ASSERT_TRUE(terminal.AltScreen());
  // Shows that the modes did change, without which the comparison after the exit would prove
  // nothing.
  ASSERT_FALSE(terminal.TermiosUnchanged()) << "raw mode while running";
  GetParam().end(terminal);
  auto status = terminal.WaitForExit();
  ASSERT_TRUE(status.has_value());
  // Death by a signal's default action fails here, so SIGTERM and SIGHUP must lead to a normal
  // return from main.
  EXPECT_TRUE(status->exited()) << "signal " << status->signal;
  EXPECT_EQ(status->code, GetParam().code) << terminal.Output();
  EXPECT_TRUE(terminal.TermiosUnchanged());
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(terminal.CursorVisible());
  // First and last occurrence being the same means that paste mode is not switched on a second
  // time.
  EXPECT_EQ(terminal.Output().rfind("\x1b[?2004h"), terminal.Output().find("\x1b[?2004h"));
  EXPECT_NE(terminal.Output().find("\x1b[?2004l"), std::string::npos) << "paste mode off";
}

// Only a failed Run makes main return 1, as the throwing key does. The names become part of the
// test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryWayOut, RestoreTest,
                         testing::Values(Ending{"quit", [](Terminal& t) { t.SendKey("q"); }, 0},
                                         Ending{"error", [](Terminal& t) { t.SendKey("e"); }, 1},
                                         Ending{"terminate", [](Terminal& t) { t.Terminate(); }, 0},
                                         Ending{"hangup", [](Terminal& t) { t.Signal(SIGHUP); },
                                                0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalTest, ErrorIsReported) {
  Terminal terminal(Counter());
  ASSERT_TRUE(terminal.WaitForText("Counter: 0"));
  terminal.SendKey("e");
  ASSERT_TRUE(terminal.WaitForExit().has_value());
  // main prints the message after Run has returned. Waiting still works after the exit, because
  // the harness keeps the pseudo-terminal open and reads what is left.
  EXPECT_TRUE(terminal.WaitForText("counter asked to fail")) << terminal.Screen();
}

TEST(TerminalTest, NormalScreenLeavesTheLastFrameAboveTheCursor) {
  Terminal terminal(Counter(60, 20, {"--normal"}));
  ASSERT_TRUE(terminal.WaitForText("Counter: 0"));
  EXPECT_FALSE(terminal.AltScreen());
  terminal.SendKeys({"up", "up", "up"});
  ASSERT_TRUE(terminal.WaitForText("Counter: 3"));
  terminal.SendKey("q");
  ASSERT_TRUE(terminal.WaitForExit().has_value());
  auto lines = terminal.Lines();
  int counter = RowWith(terminal, "Counter: ");
  int final = RowWith(terminal, "Final count: 3");
  ASSERT_EQ(counter, 0) << "redrawn in place:\n" << terminal.Screen();
  // The frame fills rows 0 to 6, with the ruler on 6, so the final count belongs on row 7. Frames
  // stacked below each other would leave the first ruler further up and break this sum.
  EXPECT_EQ(final, RowWith(terminal, "Ruler: ") + 1) << terminal.Screen();
  EXPECT_TRUE(terminal.TermiosUnchanged());
}

TEST(TerminalTest, InputThatIsNotATerminalIsAnError) {
  // timeout passes on the program's own exit code, or gives 124 after ten seconds. The error goes
  // to standard error, which popen's pipe carries only because of the 2>&1.
  std::string command = std::string("timeout 10 ") + ONDRA_E2E_COUNTER + " < /dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[256];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // The output is read to its end first, so the child cannot block on a full pipe. pclose gives a
  // status in waitpid's form, hence the macros.
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124 would mean it hung";
  EXPECT_NE(output.find("standard input is not a terminal"), std::string::npos) << output;
}

}  // namespace
}  // namespace ondra::e2e
