#pragma once

#include <string>

#include "base/error.h"

namespace ondra::platform {

// UserIdentity names an operating-system account: its login name and its home
// folder.
struct UserIdentity {
  std::string name;
  std::string home;
};

// CurrentUser gives the account this process runs as (its effective user),
// from the system's user database; the environment (USER, HOME) stands in
// only when the database has no entry for it.
Result<UserIdentity> CurrentUser();

// HomeDirectory is where the user keeps their files: HOME when it is set and
// not empty (as the shell, sudo -E or a test may set it), else the account's
// home; empty when neither is known.
std::string HomeDirectory();

}  // namespace ondra::platform
