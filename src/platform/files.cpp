// An output file's ownership moves the same way on every system; what
// Discard does is the system's own.
#include <utility>

#include "platform/files.h"

namespace ondra::platform {

OutputFile::OutputFile(OutputFile&& other) noexcept
    : folder_(std::exchange(other.folder_, kNoHandle)),
      handle_(std::exchange(other.handle_, kNoHandle)),
      name_(std::move(other.name_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    folder_ = std::exchange(other.folder_, kNoHandle);
    handle_ = std::exchange(other.handle_, kNoHandle);
    name_ = std::move(other.name_);
  }
  return *this;
}

OutputFile::~OutputFile() { Discard(); }

}  // namespace ondra::platform
