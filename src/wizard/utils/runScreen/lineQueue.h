#pragma once

// The hand-over of a run's output lines to the screen. The runner's line
// channel holds no line: a line waits until someone takes it, so while the
// screen is busy with the last lines the tool would stand still. A pump
// thread takes every line as it comes and queues it here, and the screen's
// one outstanding wait takes everything queued at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/channel.h"

namespace ondra::wizard::runkit {

class LineQueue {
 public:
  // How long a taker waits for more lines after the first one, unless a
  // message's worth (kFullQueue) is there sooner.
  static constexpr std::chrono::milliseconds kGatherTime{2};
  static constexpr std::size_t kFullQueue = 512;

  // Waits for at least one line or the end; then gives the lines queued, up
  // to maxLines and about maxBytes (at least one line). Empty: the channel
  // closed and every line was taken.
  std::vector<std::string> Take(std::size_t maxLines, std::size_t maxBytes);

  void Push(std::string line);
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;  // lines_ before this index were handed out
  bool closed_ = false;
};

// StartLinePump starts the thread that moves every line of the channel into
// a new queue and closes the queue when the channel is closed and drained.
// The thread holds what it uses, so it may outlive the screen.
std::shared_ptr<LineQueue> StartLinePump(std::shared_ptr<Channel<std::string>> lines);

}  // namespace ondra::wizard::runkit
