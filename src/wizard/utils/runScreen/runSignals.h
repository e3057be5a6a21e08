#pragma once

// The signal task of a run screen. A run whose program is ended from
// outside (the terminal closed, the session logged off, an interrupt sent
// to it) still leaves its record: on a terminate, hang-up or interrupt
// signal the run's parameters are written as a failed run, where the end of
// a run would write them (the data folder, or the fallback beside the log
// or at home). Each of them ends the wizard and the tool with it (the
// runner passes them on), so each ends the run.
//
// The handler runs on the signal dispatcher's thread, beside the UI loop;
// the screen hands it what it reads (its data and the parameters file name)
// under a lock, since a signal may arrive while they are being set.

#include <memory>
#include <mutex>
#include <string>

#include "wizard/common/data_store.h"

namespace ondra::wizard::runkit {

class RunSignals {
 public:
  RunSignals() = default;
  ~RunSignals();
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  // Starts listening; a second call does nothing.
  void Subscribe();
  // Stops listening; when it returns no handler runs any more.
  void Unsubscribe();
  bool Subscribed() const;

  // What the handler writes from: the screen's data, the run's parameters
  // file name (RunFileName) and the log file's absolute path (where the
  // record goes when the data folder refuses it). Any may change at any
  // time.
  void SetData(std::shared_ptr<const DataStore> data);
  void SetRunFileName(std::string name);
  void SetLogFilePath(std::string path);

  // What the handler does for a terminate, hang-up or interrupt: writes the parameters
  // of the data as the failed run's record through SaveRunRecord, so to
  // "data/fail_" + the run file name or its fallback. Nothing before the
  // run has a file name. Public for the tests.
  void WriteFailedRecord();

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const DataStore> data_;
  std::string runFileName_;
  std::string logFilePath_;
  int subscription_ = 0;
};

}  // namespace ondra::wizard::runkit
