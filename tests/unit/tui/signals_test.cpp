/*
 * Subscribes handlers to process signals, raises signals through the system or through
 * RaiseSignal, and checks who received what. The collecting class guards its list with a mutex, so
 * a handler may run on another thread, and the tests wait for a count before they go on.
 * Subscriptions last until they are ended by id, so each test ends its own.
 */
#include "platform/signals.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <vector>

#include "platform/signal_delivery.h"

namespace ondra::platform {
namespace {

using namespace std::chrono_literals;

class Received {
 public:
  // The handler keeps a pointer to this object, which must therefore outlive the subscription.
  SignalHandler Handler() {
    return [this](Signal signal) {
      std::lock_guard lock(mutex_);
      signals_.push_back(signal);
      changed_.notify_all();
    };
  }
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    // Passes at once if the signals came before the wait. It accepts more than count, so surplus
    // signals are caught by comparing the full list afterwards.
    return changed_.wait_for(lock, 5s, [&] { return signals_.size() >= count; });
  }
  std::vector<Signal> signals() {
    std::lock_guard lock(mutex_);
    return signals_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Signal> signals_;
};

TEST(SignalsTest, EverySubscriberGetsTheSignalsItAskedFor) {
  Received first;
  Received second;
  int a = SubscribeSignals({Signal::HangUp, Signal::WindowChange}, first.Handler());
  int b = SubscribeSignals({Signal::HangUp}, second.Handler());
  raise(SIGWINCH);
  raise(SIGHUP);
  ASSERT_TRUE(first.WaitFor(2));
  ASSERT_TRUE(second.WaitFor(1));
  UnsubscribeSignals(a);
  // The second subscription is still active, which keeps SIGHUP from its default action of ending
  // the process. The first list must not grow any more.
  raise(SIGHUP);
  ASSERT_TRUE(second.WaitFor(2));
  UnsubscribeSignals(b);
  EXPECT_EQ(first.signals(), (std::vector<Signal>{Signal::WindowChange, Signal::HangUp}));
  EXPECT_EQ(second.signals(), (std::vector<Signal>{Signal::HangUp, Signal::HangUp}));
}

// A resize that reaches the program by another road than a signal (the
// Windows console reports it among its input) is delivered the same way.
TEST(SignalsTest, ARaisedSignalReachesItsSubscribersAlone) {
  Received resizes;
  Received ends;
  int a = SubscribeSignals({Signal::WindowChange}, resizes.Handler());
  int b = SubscribeSignals({Signal::Terminate}, ends.Handler());
  RaiseSignal(Signal::WindowChange);
  ASSERT_TRUE(resizes.WaitFor(1));
  RaiseSignal(Signal::Terminate);
  ASSERT_TRUE(ends.WaitFor(1));
  UnsubscribeSignals(a);
  UnsubscribeSignals(b);
  EXPECT_EQ(resizes.signals(), (std::vector<Signal>{Signal::WindowChange}));
  EXPECT_EQ(ends.signals(), (std::vector<Signal>{Signal::Terminate}));
}

TEST(SignalsTest, TheEarlierDispositionComesBackAfterTheLastListener) {
  struct sigaction before {};
  // With a null new action, sigaction only reads the current disposition and changes nothing.
  sigaction(SIGTERM, nullptr, &before);
  Received received;
  int id = SubscribeSignals({Signal::Terminate}, received.Handler());
  struct sigaction during {};
  sigaction(SIGTERM, nullptr, &during);
  EXPECT_NE(during.sa_handler, before.sa_handler);
  UnsubscribeSignals(id);
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace ondra::platform
