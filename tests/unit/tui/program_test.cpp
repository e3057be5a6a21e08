/*
 * Runs whole programs around a small recording model and checks what reached it and in what order.
 * Init commands, keys from a pipe and messages sent from another thread all end up in
 * Recorder::Update, which notes them in its seen list. Run hands back the final model, or an
 * error, and the tests read the list from there. A run ends when a Quit command is returned or
 * delivered, or when an exception is thrown in Update or in a command.
 */
#include "tui/program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/keyboard_pipe.h"

namespace ondra::tui {
namespace {

using namespace std::chrono_literals;

// A message the recorder keeps by name.
struct Note {
  std::string text;
};
// Makes Recorder::Update throw, to test an exception raised inside the model.
struct Throw {};

Cmd Say(std::string text) {
  // The text is captured by value because the command runs after Say has returned.
  return [text] { return Msg(Note{text}); };
}

// Records every Note and key it sees; quits on "quit" or the keys "q", "esc".
struct Recorder {
  Cmd init;
  std::vector<std::string> seen;
  WindowSizeMsg size;
  std::string answerKey;  // a key answered by a ready command

  Cmd Init() { return init; }
  std::pair<Recorder, Cmd> Update(const Msg& msg) {
    // Update works on a copy and returns it, so a note is kept only if the program goes on with
    // the returned model.
    Recorder next = *this;
    if (MsgAs<Throw>(msg)) throw std::runtime_error("update broke");
    // A QuitMsg that reached the model would be listed. The expected lists have none, so the
    // program has to end before passing it to Update.
    if (MsgAs<QuitMsg>(msg)) next.seen.push_back("QuitMsg");
    if (const auto* s = MsgAs<WindowSizeMsg>(msg)) next.size = *s;
    if (const auto* note = MsgAs<Note>(msg)) {
      next.seen.push_back(note->text);
      if (note->text == "quit") return {next, Quit()};
    }
    if (const auto* key = MsgAs<KeyMsg>(msg)) {
      next.seen.push_back("key:" + key->key);
      if (key->key == "q" || key->key == "esc") return {next, Quit()};
      if (key->key == answerKey) return {next, Ready(Note{"answer to " + key->key})};
    }
    return {next, {}};
  }
  // The view changes with each recorded entry, so a test can tell from a frame or a View call how
  // many entries the model had.
  std::string View() const { return "seen " + std::to_string(seen.size()); }
};

class ProgramTest : public testing::Test {
 protected:
  ProgramOptions Options() {
    ProgramOptions options;
    options.input = keyboard_.source();
    options.output = &screen_;
    options.width = 80;
    options.height = 24;
    options.quitOnSignals = false;
    return options;
  }
  Result<Model> RunWith(Cmd init, ProgramOptions options) {
    // The empty braces stand for seen, size and answerKey, so the order of Recorder's fields
    // matters here.
    Program program(Recorder{std::move(init), {}, {}, {}}, std::move(options));
    return program.Run();
  }
  static std::vector<std::string> Seen(const Result<Model>& model) {
    // Needs a successful result, so the tests assert on it before calling this.
    return model.value().As<Recorder>()->seen;
  }

  test_support::KeyboardPipe keyboard_;
  std::ostringstream screen_;
};

TEST_F(ProgramTest, SequenceDeliversInOrderAndWaitsForEachStep) {
  // Atomics, because commands may run on threads other than the test's.
  std::atomic<bool> firstDone{false};
  std::atomic<bool> secondSawFirst{false};
  std::atomic<int> batchDone{0};
  std::atomic<bool> lastSawBatch{false};
  auto first = [&] {
    firstDone = true;
    return Msg(Note{"first"});
  };
  auto second = [&] {
    secondSawFirst = firstDone.load();
    return Msg(Note{"second"});
  };
  auto inBatch = [&](std::string name) -> Cmd {
    // The name is copied since inBatch's parameter is gone when the command runs. The counters are
    // taken by reference and live until the test ends, after Run has returned.
    return [&, name] {
      ++batchDone;
      return Msg(Note{name});
    };
  };
  auto last = [&] {
    // Both batch commands have counted themselves by now if the sequence waited for the whole
    // batch. The flag is checked after the run.
    lastSawBatch = batchDone == 2;
    return Msg(Note{"quit"});
  };
  auto result = RunWith(Sequence({first, second, Batch({inBatch("b1"), inBatch("b2")}),
                                  Sequence({Say("nested")}), last}),
                        Options());
  ASSERT_TRUE(result) << result.error().message();
  auto seen = Seen(result);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], "first");
  EXPECT_EQ(seen[1], "second");
  // The two commands of a batch may finish in either order, so entries 2 and 3 are compared as a
  // set.
  EXPECT_EQ(std::set<std::string>(seen.begin() + 2, seen.begin() + 4),
            (std::set<std::string>{"b1", "b2"}));
  EXPECT_EQ(seen[4], "nested");
  EXPECT_EQ(seen[5], "quit");
  EXPECT_TRUE(secondSawFirst) << "a sequence runs one command after another";
  EXPECT_TRUE(lastSawBatch) << "a nested batch finishes before the sequence goes on";
}

// The keys are read together, so the next is waiting before the first is
// handled: a ready command's answer still comes between them, and a
// sequence of ready commands keeps its order.
TEST_F(ProgramTest, AReadyAnswerComesBeforeTheNextKey) {
  keyboard_.Press("abq");
  // The keys are in the pipe before Run starts, yet the notes of the ready init commands are
  // expected ahead of "key:a". The last field makes "a" the key that gets an answer.
  Recorder recorder{Sequence({Ready(Note{"one"}), Ready(Note{"two"})}), {}, {}, "a"};
  Program program(recorder, Options());
  auto result = program.Run();
  ASSERT_TRUE(result) << result.error().message();
  EXPECT_EQ(Seen(result),
            (std::vector<std::string>{"one", "two", "key:a", "answer to a", "key:b", "key:q"}));
}

TEST_F(ProgramTest, BatchRunsItsCommandsConcurrently) {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  // Each waits for the other to have started: only concurrent commands meet.
  auto meet = [&](std::string name) -> Cmd {
    return [&, name] {
      std::unique_lock lock(mutex);
      ++started;
      changed.notify_all();
      // The limit turns a failure into a wrong name instead of a hang. Run one after the other,
      // the first command would wait alone for 5 seconds and report "a alone", and the second
      // would then find started at 2.
      bool met = changed.wait_for(lock, 5s, [&] { return started == 2; });
      return Msg(Note{met ? name + " met" : name + " alone"});
    };
  };
  // Quit is a later step of the sequence, so both notes are delivered before the program ends.
  auto result = RunWith(Sequence({Batch({meet("a"), meet("b")}), Quit()}), Options());
  ASSERT_TRUE(result);
  auto seen = Seen(result);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
            (std::set<std::string>{"a met", "b met"}));
}

TEST_F(ProgramTest, FilterSeesEveryMessageAndTheQuitFirst) {
  std::vector<std::string> filtered;
  ProgramOptions options = Options();
  options.filter = [&](Model& model, Msg msg) -> Msg {
    // The view tells how far the model had come: "drop me" never reached it, while "renamed" and
    // "quit" did, which makes "seen 2".
    if (MsgAs<QuitMsg>(msg)) filtered.push_back("QuitMsg after " + model.View());
    if (const auto* note = MsgAs<Note>(msg)) {
      filtered.push_back(note->text);
      // An empty Msg drops the message, so Update isn't called with this note.
      if (note->text == "drop me") return {};
      if (note->text == "rename me") return Note{"renamed"};
    }
    // Messages the filter has no interest in must be handed back, or they would be dropped too.
    return msg;
  };
  auto result = RunWith(Sequence({Say("drop me"), Say("rename me"), Say("quit")}), options);
  ASSERT_TRUE(result);
  EXPECT_EQ(filtered,
            (std::vector<std::string>{"drop me", "rename me", "quit", "QuitMsg after seen 2"}));
  EXPECT_EQ(Seen(result), (std::vector<std::string>{"renamed", "quit"}));
}

TEST_F(ProgramTest, KeysFromTheInputReachTheModel) {
  // "\x03" arrives as an ordinary key and doesn't end the run. The paste arrives as one key named
  // after its text.
  keyboard_.Press("a\x1b[A\x03\x1b[200~pasted\x1b[201~");
  keyboard_.Press("\x1b");  // alone: decided by the timeout
  auto result = RunWith({}, Options());
  ASSERT_TRUE(result);
  EXPECT_EQ(Seen(result),
            (std::vector<std::string>{"key:a", "key:up", "key:ctrl+c", "key:pasted", "key:esc"}));
  // The size set in the options reaches the model as a WindowSizeMsg.
  EXPECT_EQ(result->As<Recorder>()->size.width, 80);
  EXPECT_EQ(result->As<Recorder>()->size.height, 24);
}

TEST_F(ProgramTest, SendWaitsForTheProgramAndGivesUpOnceItEnded) {
  auto options = Options();
  options.render = false;
  Program program(Recorder{}, options);
  // The thread may call Send before Run has begun, and Send must then wait rather than fail. Both
  // notes come from one thread, so their order is fixed.
  std::thread sender([&] {
    EXPECT_TRUE(program.Send(Note{"from outside"}));
    EXPECT_TRUE(program.Send(Note{"quit"}));
  });
  auto result = program.Run();
  // Joined before the assertion, because leaving the test with a joinable thread would terminate
  // the process.
  sender.join();
  ASSERT_TRUE(result);
  EXPECT_EQ(Seen(result), (std::vector<std::string>{"from outside", "quit"}));
  EXPECT_FALSE(program.Send(Note{"too late"}));
}

TEST_F(ProgramTest, ErrorsEndTheRunAsValues) {
  auto thrower = [] { return Msg(Throw{}); };
  auto update = RunWith(thrower, Options());
  ASSERT_FALSE(update);
  EXPECT_NE(update.error().message().find("update broke"), std::string::npos);

  auto command = RunWith([]() -> Msg { throw std::runtime_error("command broke"); }, Options());
  ASSERT_FALSE(command);
  EXPECT_NE(command.error().message().find("command broke"), std::string::npos);
}

TEST_F(ProgramTest, PendingTimersDoNotHoldTheEnd) {
  std::atomic<bool> fired{false};
  auto timer = Tick(1h, [&](auto) {
    fired = true;
    return Msg(Note{"tick"});
  });
  auto start = std::chrono::steady_clock::now();
  auto result = RunWith(Batch({timer, Say("quit")}), Options());
  ASSERT_TRUE(result);
  // The bound is far above what a run needs and far below the hour the timer would take, so a slow
  // machine doesn't fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1min);
  EXPECT_FALSE(fired);
}

TEST_F(ProgramTest, FramesAreDrawnAndTheLastOneStays) {
  auto result = RunWith(Sequence({Say("one"), Say("quit")}), Options());
  ASSERT_TRUE(result);
  // The note "quit" is the second entry and ends the run at once, so this frame shows up only if
  // the program still draws after the last update.
  EXPECT_NE(screen_.str().find("seen 2"), std::string::npos) << "the final view is drawn";
  EXPECT_EQ(screen_.str().substr(screen_.str().size() - 2), "\r\n") << "cursor below the frame";
}

}  // namespace
}  // namespace ondra::tui
