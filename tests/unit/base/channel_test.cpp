/*
 * Runs a Channel between real threads and pins down its contract: values arrive in order, a send
 * waits while there is no room, and after a close receivers still drain what was accepted before
 * they get an empty result. Blocking is shown by an atomic that stays unchanged through a short
 * WaitUntil, and release by the same atomic changing within a longer one. Threads are joined
 * before the locals they capture by reference go out of scope. The fixtures hold no state of their
 * own; they only carry capacities or producer counts, so one body runs against unbuffered, small
 * and large channels.
 */
#include "base/channel.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace ondra {
namespace {

using namespace std::chrono_literals;

// WaitUntil polls a condition until it holds or the deadline passes.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    // The condition is tried before the clock is read, so it runs at least once even with a zero
    // deadline. Tests also use the false result as their proof that a thread is still blocked.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

class ChannelCapacity : public testing::TestWithParam<std::size_t> {};

TEST_P(ChannelCapacity, KeepsOrderAndDrainsAfterClose) {
  Channel<std::string> channel(GetParam());
  std::thread sender([&] {
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(channel.Send(std::to_string(i)));
    // Closing after the last send is what ends the receive loop on the test thread; without it
    // that loop would wait for a value that never comes.
    channel.Close();
  });
  std::vector<std::string> received;
  while (auto value = channel.Receive()) received.push_back(*value);
  sender.join();
  ASSERT_EQ(received.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(received[i], std::to_string(i));
  EXPECT_FALSE(channel.Receive().has_value()) << "a drained closed channel yields nothing";
  EXPECT_FALSE(channel.Send("late")) << "sending on a closed channel fails";
}

// Producer counts: a few, and more than the unbuffered channel has slots for
// waiting senders.
class ChannelProducers : public testing::TestWithParam<std::tuple<std::size_t, int>> {};

TEST_P(ChannelProducers, ManyProducersKeepEachOnesOrder) {
  const auto [capacity, kProducers] = GetParam();
  // 4 producers send 5000 values each and 40 send 500 each. The total is checked against the
  // product, so a count that does not divide 20000 evenly would work too.
  const int kPerProducer = 20000 / kProducers;
  Channel<std::pair<int, int>> channel(capacity);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) channel.Send({p, i});
    });
  }
  // The joins need a thread of their own: the test thread must be receiving meanwhile, or
  // producers blocked on a full channel would never finish. The close waits for all of them, since
  // a send after it would fail and leave the total short.
  std::thread closer([&] {
    for (auto& producer : producers) producer.join();
    channel.Close();
  });
  std::vector<int> next(kProducers, 0);
  int total = 0;
  while (auto value = channel.Receive()) {
    auto [producer, sequence] = *value;
    // Only the order within one producer is promised. {0,0}, {1,0}, {0,1} passes, while {0,1}
    // before {0,0} fails; a lost or doubled value breaks the sequence as well.
    ASSERT_EQ(sequence, next[producer]) << "producer " << producer << " out of order";
    ++next[producer];
    ++total;
  }
  closer.join();
  EXPECT_EQ(total, kProducers * kPerProducer);
}

INSTANTIATE_TEST_SUITE_P(Producers, ChannelProducers,
                         testing::Combine(testing::Values(0, 1, 16), testing::Values(4, 40)));

TEST_P(ChannelCapacity, LongAndShortTextsArriveWhole) {
  // Short texts travel inside the channel, long ones on the heap; copied and
  // moved values take different paths too.
  Channel<std::string> channel(GetParam());
  auto text = [](int i) {
    // The length runs from 0 to 699: i = 1 gives 37 characters, 18 gives 666 and 19 wraps to 3. No
    // length repeats within the 300 values, so a swapped text cannot pass as its neighbour.
    return std::string(static_cast<std::size_t>(i * 37 % 700), 'a' + i % 26);
  };
  std::thread sender([&] {
    for (int i = 0; i < 300; ++i) {
      std::string value = text(i);
      if (i % 2 == 0) {
        EXPECT_TRUE(channel.Send(value));
        EXPECT_EQ(value, text(i)) << "a copied value is left as it was";
      } else {
        EXPECT_TRUE(channel.Send(std::move(value)));
      }
    }
    channel.Close();
  });
  int i = 0;
  while (auto value = channel.Receive()) EXPECT_EQ(*value, text(i++));
  sender.join();
  EXPECT_EQ(i, 300);
}

// An instantiation covers every TEST_P of its fixture, so both ChannelCapacity tests run with
// these values.
INSTANTIATE_TEST_SUITE_P(Unbuffered, ChannelCapacity, testing::Values(0));
// 1: the queue behind a mutex; 16 and 1024: the ring.
INSTANTIATE_TEST_SUITE_P(Buffered, ChannelCapacity, testing::Values(1, 16, 1024));

TEST(Channel, UnbufferedSendWaitsForTheReceiver) {
  Channel<int> channel(0);
  std::atomic<bool> returned{false};
  std::thread sender([&] {
    channel.Send(7);
    // Set only once Send has come back, so a false flag means the sender has not got past the
    // hand-off.
    returned = true;
  });
  // Nobody receives: the sender must still be blocked when this deadline passes.
  EXPECT_FALSE(WaitUntil([&] { return returned.load(); }, 100ms));
  EXPECT_EQ(channel.Receive(), 7);
  EXPECT_TRUE(WaitUntil([&] { return returned.load(); }, 5s));
  sender.join();
}

TEST(Channel, UnbufferedSenderCaughtByCloseReturnsAndItsValueStaysReceivable) {
  Channel<int> channel(0);
  // -1 means Send has not returned yet; 1 and 0 are its true and false.
  std::atomic<int> sendResult{-1};
  std::thread sender([&] { sendResult = channel.Send(7) ? 1 : 0; });
  // Close only once the sender waits inside Send, with nobody receiving.
  EXPECT_FALSE(WaitUntil([&] { return sendResult.load() != -1; }, 100ms));
  channel.Close();
  EXPECT_TRUE(WaitUntil([&] { return sendResult.load() != -1; }, 5s))
      << "a waiting sender must not be stranded by the close";
  sender.join();
  // Unlike a sender blocked on a full buffered channel, whose send fails at the close, one waiting
  // on an unbuffered channel reports success, and its value must then really be received.
  EXPECT_EQ(sendResult, 1);
  EXPECT_EQ(channel.Receive(), 7);
  EXPECT_FALSE(channel.Receive().has_value());
}

// The ring, unbuffered and buffered.
class RingCapacity : public testing::TestWithParam<std::size_t> {};

TEST_P(RingCapacity, HandOffsSurvivePartiesParkingInTurn) {
  // Each side now and then pauses past the other's spin, so both park and
  // wake many times; a lost wake-up would hang here until the test times out.
  constexpr int kValues = 3000;
  Channel<int> channel(GetParam());
  auto pause = [] {
    auto until = std::chrono::steady_clock::now() + 300us;
    while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
  };
  std::thread sender([&] {
    for (int i = 0; i < kValues; ++i) {
      // The periods 50 and 37 share no factor, so the pauses drift against each other and
      // sometimes the sender, sometimes the receiver, is the late one.
      if (i % 50 == 0) pause();
      channel.Send(i);
    }
    channel.Close();
  });
  int expected = 0;
  while (auto value = channel.Receive()) {
    ASSERT_EQ(*value, expected++);
    if (expected % 37 == 0) pause();
  }
  sender.join();
  EXPECT_EQ(expected, kValues);
}

INSTANTIATE_TEST_SUITE_P(Ring, RingCapacity, testing::Values(0, 8, 64));

// Small buffered channels (the queue behind a mutex) and larger ones (the
// ring) alike.
class BufferedCapacity : public testing::TestWithParam<int> {};

TEST_P(BufferedCapacity, SendBlocksOnlyWhenFull) {
  const int capacity = GetParam();
  Channel<int> channel(static_cast<std::size_t>(capacity));
  // Nobody receives yet, so these sends must complete on buffer space alone; one that blocked
  // early would hang the test here.
  for (int i = 1; i <= capacity; ++i) EXPECT_TRUE(channel.Send(i));
  std::atomic<bool> returned{false};
  std::thread sender([&] {
    channel.Send(capacity + 1);
    returned = true;
  });
  EXPECT_FALSE(WaitUntil([&] { return returned.load(); }, 100ms));
  // Taking the oldest value frees one slot. With capacity 2, the buffer holds 1 and 2 while 3
  // waits; receiving 1 lets 3 in, and 2 and 3 follow in order.
  EXPECT_EQ(channel.Receive(), 1);
  EXPECT_TRUE(WaitUntil([&] { return returned.load(); }, 5s));
  sender.join();
  for (int i = 2; i <= capacity + 1; ++i) EXPECT_EQ(channel.Receive(), i);
  EXPECT_FALSE(channel.TryReceive().has_value());
}

TEST_P(BufferedCapacity, CloseReleasesABlockedSender) {
  const int capacity = GetParam();
  Channel<int> full(static_cast<std::size_t>(capacity));
  for (int i = 1; i <= capacity; ++i) full.Send(i);
  std::atomic<int> sendResult{-1};
  // The rejected value is 0, which none of the accepted ones equals, so it would be noticed if it
  // turned up among the received values below.
  std::thread sender([&] { sendResult = full.Send(0) ? 1 : 0; });
  EXPECT_FALSE(WaitUntil([&] { return sendResult.load() != -1; }, 50ms));
  full.Close();
  sender.join();
  EXPECT_EQ(sendResult, 0) << "a sender blocked on a full channel fails when it closes";
  for (int i = 1; i <= capacity; ++i) {
    EXPECT_EQ(full.Receive(), i) << "values sent before the close stay receivable";
  }
  EXPECT_FALSE(full.Receive().has_value());
}

INSTANTIATE_TEST_SUITE_P(Buffered, BufferedCapacity, testing::Values(1, 2, 8, 64));

TEST(Channel, CloseReleasesBlockedParties) {
  Channel<int> full(1);
  full.Send(1);
  std::atomic<int> sendResult{-1};
  std::thread sender([&] { sendResult = full.Send(2) ? 1 : 0; });

  Channel<int> empty(0);
  std::atomic<bool> receivedNothing{false};
  std::thread receiver([&] { receivedNothing = !empty.Receive().has_value(); });

  // There is no wait for the two threads to block first. The expected results are the same if a
  // close wins the race: a send on a closed channel fails and a drained closed one yields nothing.
  full.Close();
  empty.Close();
  sender.join();
  receiver.join();
  EXPECT_EQ(sendResult, 0) << "a sender blocked on a full channel fails when it closes";
  EXPECT_TRUE(receivedNothing);
  EXPECT_EQ(full.Receive(), 1) << "values sent before the close stay receivable";
  EXPECT_FALSE(full.Receive().has_value());
}

TEST_P(BufferedCapacity, TryReceiveAndReceiveWithoutParkingNeverBlock) {
  Channel<int> channel(static_cast<std::size_t>(GetParam()));
  EXPECT_FALSE(channel.TryReceive().has_value());
  EXPECT_FALSE(channel.ReceiveWithoutParking().has_value());
  channel.Send(5);
  EXPECT_EQ(channel.TryReceive(), 5);
  channel.Send(6);
  EXPECT_EQ(channel.ReceiveWithoutParking(), 6);
  channel.Close();
  EXPECT_FALSE(channel.TryReceive().has_value());
  EXPECT_FALSE(channel.ReceiveWithoutParking().has_value());
}

TEST(Channel, ReceiveWithoutParkingTakesFromAParkedSender) {
  Channel<int> channel(0);
  std::thread sender([&] { channel.Send(9); });
  std::optional<int> value;
  // The condition does the receiving itself and keeps the result in value. Polls made before the
  // sender has arrived come back empty and are simply repeated; the first success ends the loop,
  // so the value is not overwritten.
  EXPECT_TRUE(WaitUntil([&] { return (value = channel.ReceiveWithoutParking()).has_value(); }, 5s));
  EXPECT_EQ(value, 9);
  sender.join();
}

}  // namespace
}  // namespace ondra
