/*
 * Turns asynchronous signals into ordinary calls on a detached thread. OnSignal writes the
 * signal's number as one byte into a pipe, Loop reads it, and Deliver calls the subscribers that
 * asked for it. One mutex guards the subscriber tables and stays held while handlers run, so a
 * handler that subscribes or unsubscribes would deadlock.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/signal_delivery.h"
#include "platform/signals.h"

namespace ondra::platform {
namespace {

constexpr std::array<Signal, 4> kAllSignals = {Signal::Terminate, Signal::HangUp, Signal::Interrupt,
                                               Signal::WindowChange};

int ToNumber(Signal signal) {
  switch (signal) {
    case Signal::Terminate:
      return SIGTERM;
    case Signal::HangUp:
      return SIGHUP;
    case Signal::Interrupt:
      return SIGINT;
    case Signal::WindowChange:
      return SIGWINCH;
  }
  return 0;
}

// Written by the signal handler, read by the dispatcher thread: the classic
// self-pipe, since a handler may do almost nothing else safely.
int wakeWrite = -1;

// Runs in signal context, so errno is put back: the interrupted code may be about to read it.
void OnSignal(int number) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] auto written = write(wakeWrite, &byte, 1);
  errno = saved;
}

struct Subscriber {
  std::vector<Signal> signals;
  SignalHandler handler;
};

class Dispatcher {
 public:
  static Dispatcher& Get() {
    // Never destroyed: the dispatcher thread may still be blocked in read()
    // while static destructors run at exit.
    static Dispatcher* instance = new Dispatcher();
    return *instance;
  }

  int Subscribe(std::initializer_list<Signal> signals, SignalHandler handler) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    subscribers_[id] = Subscriber{std::vector<Signal>(signals), std::move(handler)};
    for (Signal signal : signals) Listen(signal);
    return id;
  }

  // Taking the mutex waits out a delivery in progress. An unknown or already removed id does
  // nothing.
  void Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    auto found = subscribers_.find(id);
    if (found == subscribers_.end()) return;
    for (Signal signal : found->second.signals) Unlisten(signal);
    subscribers_.erase(found);
  }

 private:
  Dispatcher() {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    // With a full pipe, the write in OnSignal fails at once instead of blocking the interrupted
    // thread.
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    readEnd_ = fds[0];
    wakeWrite = fds[1];
    std::thread([this] { Loop(); }).detach();
  }

  // Only the step from 0 to 1 listeners installs OnSignal. A second install would save OnSignal
  // itself in previous_ and lose the disposition that Unlisten must bring back.
  void Listen(Signal signal) {
    int number = ToNumber(signal);
    if (listeners_[number]++ > 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, &previous_[number]);
  }

  void Unlisten(Signal signal) {
    int number = ToNumber(signal);
    if (--listeners_[number] > 0) return;
    sigaction(number, &previous_[number], nullptr);
  }

  void Loop() {
    unsigned char byte = 0;
    while (true) {
      ssize_t got = read(readEnd_, &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      Deliver(byte);
    }
  }

  void Deliver(int number) {
    std::lock_guard lock(mutex_);
    for (Signal signal : kAllSignals) {
      if (ToNumber(signal) != number) continue;
      for (auto& [id, subscriber] : subscribers_) {
        // A signal listed twice in one subscription calls the handler twice; Listen and Unlisten
        // count it twice as well.
        for (Signal wanted : subscriber.signals) {
          if (wanted == signal) subscriber.handler(signal);
        }
      }
    }
  }

  std::mutex mutex_;
  int readEnd_ = -1;
  int nextId_ = 1;
  std::map<int, Subscriber> subscribers_;
  std::map<int, int> listeners_;
  std::map<int, struct sigaction> previous_;
};

}  // namespace

int SubscribeSignals(std::initializer_list<Signal> signals, SignalHandler handler) {
  return Dispatcher::Get().Subscribe(signals, std::move(handler));
}

void UnsubscribeSignals(int id) { Dispatcher::Get().Unsubscribe(id); }

int SignalNumber(Signal signal) { return ToNumber(signal); }

// Uses the same pipe as a real signal, so handlers run on the dispatcher's thread, not the
// caller's. With no subscriber the byte is read and dropped.
void RaiseSignal(Signal signal) {
  Dispatcher::Get();  // the pipe exists from here on
  OnSignal(ToNumber(signal));
}

}  // namespace ondra::platform
