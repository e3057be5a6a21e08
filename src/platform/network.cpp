// The look-up's time limit, the same on every system: it waits on a thread
// for LookupHost and holds no call of its own to the system.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/network.h"
#include "platform/network_limit.h"

namespace ondra::platform {
namespace {

// One look-up's answer, shared between the thread that asks the resolver
// and the caller, who may have stopped waiting for it.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Result<std::vector<std::string>>> answer;
};

}  // namespace

Result<std::vector<std::string>> LookupHostWithin(const std::string& host,
                                                  std::chrono::milliseconds limit) {
  auto pending = std::make_shared<PendingLookup>();
  std::thread([pending, host] {
    auto answer = LookupHost(host);
    std::lock_guard lock(pending->mutex);
    pending->answer = std::move(answer);
    pending->done.notify_all();
  }).detach();
  std::unique_lock lock(pending->mutex);
  if (!pending->done.wait_for(lock, limit, [&] { return pending->answer.has_value(); })) {
    return Fail(NoAnswerWithin(limit));
  }
  return std::move(*pending->answer);
}

}  // namespace ondra::platform
