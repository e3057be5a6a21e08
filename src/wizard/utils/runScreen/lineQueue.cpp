#include "wizard/utils/runScreen/lineQueue.h"

#include <thread>
#include <utility>

namespace ondra::wizard::runkit {

std::vector<std::string> LineQueue::Take(std::size_t maxLines, std::size_t maxBytes) {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [&] { return closed_ || taken_ < lines_.size(); });
  // A busy plan prints in bursts: waiting a moment for the rest of one costs
  // the screen nothing it can show (a frame lasts 16 ms) and spares a message
  // per line.
  ready_.wait_for(lock, kGatherTime, [&] { return closed_ || lines_.size() - taken_ >= maxLines; });
  std::vector<std::string> out;
  std::size_t bytes = 0;
  while (taken_ < lines_.size() && out.size() < maxLines && (out.empty() || bytes < maxBytes)) {
    bytes += lines_[taken_].size();
    out.push_back(std::move(lines_[taken_++]));
  }
  if (taken_ == lines_.size()) {
    lines_.clear();
    taken_ = 0;
  }
  return out;
}

void LineQueue::Push(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
  // Someone waits only for a first line, or for a full message.
  const std::size_t queued = lines_.size() - taken_;
  if (queued == 1 || queued == kFullQueue) ready_.notify_one();
}

void LineQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  ready_.notify_all();
}

std::shared_ptr<LineQueue> StartLinePump(std::shared_ptr<Channel<std::string>> lines) {
  auto queue = std::make_shared<LineQueue>();
  std::thread([lines = std::move(lines), queue] {
    while (auto line = lines->Receive()) queue->Push(std::move(*line));
    queue->Close();
  }).detach();
  return queue;
}

}  // namespace ondra::wizard::runkit
