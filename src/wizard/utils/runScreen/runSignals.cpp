#include "wizard/utils/runScreen/runSignals.h"

#include "platform/signals.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::runkit {

RunSignals::~RunSignals() { Unsubscribe(); }

void RunSignals::Subscribe() {
  std::lock_guard lock(mutex_);
  if (subscription_ != 0) return;
  using platform::Signal;
  // The handler may use this object until Unsubscribe returns, which the
  // destructor calls first.
  subscription_ = platform::SubscribeSignals(
      {Signal::Terminate, Signal::HangUp, Signal::Interrupt}, [this](Signal signal) {
        if (signal == Signal::Terminate || signal == Signal::HangUp) WriteFailedRecord();
      });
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

void RunSignals::WriteFailedRecord() {
  std::shared_ptr<const DataStore> data;
  std::string name;
  {
    std::lock_guard lock(mutex_);
    data = data_;
    name = runFileName_;
  }
  if (name.empty()) return;
  params::ParamMap values = data ? params::BuildParamMap(*data) : params::ParamMap{};
  // The program is ending; there is no one left to tell of a failure.
  (void)params::saveParamsFile(values, params::RunRecordPath(params::RunOutcome::kFailed, name));
}

}  // namespace ondra::wizard::runkit
