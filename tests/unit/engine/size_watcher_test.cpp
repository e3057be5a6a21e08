/*
 * Tests the watcher that polls the terminal size in the background and reports changes.
 * FakeTerminal supplies the three callbacks the watcher needs, for reading the size, sending a
 * message and logging a line, and records what comes through them. The test thread changes the
 * size and then waits on a condition variable for a number of reads or messages, so no test relies
 * on a fixed sleep. One mutex guards the state shared by the two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "wizard/mainModelSizeWatcher.h"

namespace ondra::wizard {
namespace {

using namespace std::chrono_literals;

// The terminal as the watcher sees it, and what the watcher reported.
class FakeTerminal {
 public:
  // The callbacks hold a pointer to this object, so it must outlive the watcher. The tests declare
  // the terminal first, which makes it the last to be destroyed.
  SizeWatcherOptions Options() {
    return {[this] { return read(); },
            [this](tui::Msg msg) {
              std::lock_guard lock(mutex_);
              if (auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) sent_.push_back(*size);
              changed_.notify_all();
              return true;
            },
            [this](const std::string& line) {
              std::lock_guard lock(mutex_);
              lines_.push_back(line);
            },
            5ms};
  }

  // Wakes nobody: the watcher finds the new size at its next poll, 5 ms apart by default here.
  void Resize(TerminalSize size) {
    std::lock_guard lock(mutex_);
    size_ = size;
  }

  // Waits until the watcher has read the size at least `count` more times.
  bool WaitForPolls(int count) {
    std::unique_lock lock(mutex_);
    // Counts from the reads made so far. A read is counted before the watcher acts on it, so
    // waiting for several makes sure the earlier ones have been dealt with.
    int target = polls_ + count;
    return changed_.wait_for(lock, 5s, [&] { return polls_ >= target; });
  }

  // Unlike WaitForPolls, this takes the total since the start, not a number of further messages.
  bool WaitForSends(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return sent_.size() >= count; });
  }

  std::vector<tui::WindowSizeMsg> Sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  TerminalSize read() {
    std::lock_guard lock(mutex_);
    ++polls_;
    changed_.notify_all();
    return size_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  TerminalSize size_{100, 30};
  int polls_ = 0;
  std::vector<tui::WindowSizeMsg> sent_;
  std::vector<std::string> lines_;
};

TEST(SizeWatcher, SendsOneMessagePerChangeAndNoneWhileStill) {
  FakeTerminal terminal;
  SizeWatcher watcher({100, 30}, terminal.Options());
  ASSERT_TRUE(terminal.WaitForPolls(3));
  EXPECT_TRUE(terminal.Sent().empty());

  terminal.Resize({120, 40});
  ASSERT_TRUE(terminal.WaitForSends(1));
  // More reads of the same size must pass before the count is checked, or a repeated message could
  // arrive too late to be noticed.
  ASSERT_TRUE(terminal.WaitForPolls(3));
  auto sent = terminal.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].width, 120);
  EXPECT_EQ(sent[0].height, 40);
  EXPECT_EQ(terminal.Lines(),
            (std::vector<std::string>{"terminal size changed: 100 x 30 -> 120 x 40"}));

  terminal.Resize({20, 5});
  ASSERT_TRUE(terminal.WaitForSends(2));
  // Checked straight after the message arrives, so this relies on the line being logged before the
  // message is sent.
  EXPECT_EQ(terminal.Lines().back(), "terminal size changed: 120 x 40 -> 20 x 5");
}

TEST(SizeWatcher, StartsFromTheSizeItIsGiven) {
  FakeTerminal terminal;
  // The terminal reads 100 x 30 from the start, so the very first poll already differs from the
  // given 80 x 24 and is reported without a resize.
  SizeWatcher watcher({80, 24}, terminal.Options());
  ASSERT_TRUE(terminal.WaitForSends(1));
  EXPECT_EQ(terminal.Lines().front(), "terminal size changed: 80 x 24 -> 100 x 30");
}

TEST(SizeWatcher, StopEndsTheWaitAtOnce) {
  FakeTerminal terminal;
  SizeWatcherOptions options = terminal.Options();
  // A wait that only a stop can end: the test would time out otherwise.
  options.interval = std::chrono::hours(1);
  SizeWatcher watcher({100, 30}, options);
  watcher.Stop();
  // A second call must do no harm, since the first has already ended the watcher.
  watcher.Stop();
  EXPECT_TRUE(terminal.Sent().empty());
}

}  // namespace
}  // namespace ondra::wizard
