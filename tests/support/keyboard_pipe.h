#pragma once

// KeyboardPipe is a pipe that stands in for a program's keyboard: what a test
// presses is written to one end, and the other end is read through the
// platform's input source, as a terminal's input would be.
// (Its own namespace: ondra::testing would hide gtest's testing:: from the
// ondra:: tests it shares a unity batch with.)

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/terminal.h"

namespace ondra::test_support {

class KeyboardPipe {
 public:
  KeyboardPipe() {
#ifdef _WIN32
    if (::_pipe(fds_, 4096, _O_BINARY) != 0) throw std::runtime_error("pipe");
#else
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
#endif
    source_ = platform::InputFromDescriptor(fds_[0]);
  }
  ~KeyboardPipe() {
#ifdef _WIN32
    ::_close(fds_[0]);
    ::_close(fds_[1]);
#else
    ::close(fds_[0]);
    ::close(fds_[1]);
#endif
  }
  KeyboardPipe(const KeyboardPipe&) = delete;
  KeyboardPipe& operator=(const KeyboardPipe&) = delete;

  void Press(std::string_view bytes) {
#ifdef _WIN32
    [[maybe_unused]] auto n = ::_write(fds_[1], bytes.data(), static_cast<unsigned>(bytes.size()));
#else
    [[maybe_unused]] auto n = ::write(fds_[1], bytes.data(), bytes.size());
#endif
  }
  std::shared_ptr<platform::InputSource> source() const { return source_; }

 private:
  int fds_[2];
  std::shared_ptr<platform::InputSource> source_;
};

}  // namespace ondra::test_support
