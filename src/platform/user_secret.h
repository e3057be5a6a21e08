#pragma once

#include <cstddef>
#include <string>

#include "base/error.h"

namespace ondra::platform {

// UserSecret gives `size` random bytes that only the account owning `home`
// can read: the file ".ondra/session.key" below that home folder (folder
// 0700, file 0600), made on first use. A user name and home folder are no
// secret at all, so a key drawn from them alone would open to every other
// account on the machine; this is what makes a derived key the user's own.
// A key file that is not a private regular file of this account is refused.
// On Windows the file holds the secret sealed by the system's data
// protection (DPAPI) for this account, and its access list admits this user
// alone.
Result<std::string> UserSecret(const std::string& home, std::size_t size);

}  // namespace ondra::platform
