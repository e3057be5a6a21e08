// The folder's ownership moves the same way on every system; removing it is
// the system's own (Remove).
#include <utility>

#include "platform/private_folder.h"

namespace ondra::platform {

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::exchange(other.path_, std::string())) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, std::string());
  }
  return *this;
}

PrivateFolder::~PrivateFolder() { Remove(); }

}  // namespace ondra::platform
