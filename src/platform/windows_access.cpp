#include "platform/windows_access.h"

namespace ondra::platform {

std::string PrivateDacl(std::string_view userSid, PrivateReaders readers) {
  std::string dacl = "D:P(A;;FA;;;" + std::string(userSid) + ")";
  // FR: read data and attributes, list a folder; nothing that changes it.
  if (readers == PrivateReaders::UserAndSystem) dacl += "(A;;FR;;;SY)";
  return dacl;
}

}  // namespace ondra::platform
