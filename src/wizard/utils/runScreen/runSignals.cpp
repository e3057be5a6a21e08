#include "wizard/utils/runScreen/runSignals.h"

#include "platform/signals.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/utils/runScreen/runRecord.h"

namespace ondra::wizard::runkit {

RunSignals::~RunSignals() { Unsubscribe(); }

void RunSignals::Subscribe() {
  std::lock_guard lock(mutex_);
  if (subscription_ != 0) return;
  using platform::Signal;
  // The handler may use this object until Unsubscribe returns, which the
  // destructor calls first.
  subscription_ = platform::SubscribeSignals({Signal::Terminate, Signal::HangUp, Signal::Interrupt},
                                             [this](Signal) { WriteFailedRecord(); });
}

void RunSignals::Unsubscribe() {
  int id = 0;
  {
    std::lock_guard lock(mutex_);
    id = subscription_;
    subscription_ = 0;
  }
  // Outside the lock: a handler running now may be waiting for it.
  if (id != 0) platform::UnsubscribeSignals(id);
}

bool RunSignals::Subscribed() const {
  std::lock_guard lock(mutex_);
  return subscription_ != 0;
}

void RunSignals::SetData(std::shared_ptr<const DataStore> data) {
  std::lock_guard lock(mutex_);
  data_ = std::move(data);
}

void RunSignals::SetRunFileName(std::string name) {
  std::lock_guard lock(mutex_);
  runFileName_ = std::move(name);
}

void RunSignals::SetLogFilePath(std::string path) {
  std::lock_guard lock(mutex_);
  logFilePath_ = std::move(path);
}

void RunSignals::WriteFailedRecord() {
  std::shared_ptr<const DataStore> data;
  std::string name;
  std::string logFilePath;
  {
    std::lock_guard lock(mutex_);
    data = data_;
    name = runFileName_;
    logFilePath = logFilePath_;
  }
  if (name.empty()) return;
  // The program is ending; there is no one left to tell where it went.
  (void)SaveRunRecord(data ? *data : DataStore{}, params::RunOutcome::kFailed, name, logFilePath);
}

}  // namespace ondra::wizard::runkit
