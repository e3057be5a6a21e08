// The folder's ownership moves the same way on every system; removing it is
// the system's own (Remove).
#include <utility>

#include "platform/private_folder.h"

namespace ondra::platform {

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : path_(std::exchange(other.path_, std::string())), kept_(std::exchange(other.kept_, false)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
  if (this != &other) {
    if (!kept_) Remove();
    path_ = std::exchange(other.path_, std::string());
    kept_ = std::exchange(other.kept_, false);
  }
  return *this;
}

PrivateFolder::~PrivateFolder() {
  if (!kept_) Remove();
}

}  // namespace ondra::platform
