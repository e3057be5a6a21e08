/*
 * Finds the account behind the effective user id and its home folder. CurrentUser asks the user
 * database first and turns to FromEnvironment when there is no entry, while HomeDirectory prefers
 * HOME and calls CurrentUser only without it. A failed lookup is an error in CurrentUser but an
 * empty string in HomeDirectory.
 */
#include "platform/user.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/environment.h"

namespace ondra::platform {
namespace {

// FromEnvironment serves accounts missing from the user database (as in some
// containers), where the login shell's variables are all there is.
Result<UserIdentity> FromEnvironment(uid_t uid) {
  auto name = GetEnv("USER");
  auto home = GetEnv("HOME");
  if (name && home && !name->empty() && !home->empty()) return UserIdentity{*name, *home};
  return Fail(fmt::format("user: unknown userid {}", uid));
}

}  // namespace

Result<UserIdentity> CurrentUser() {
  const uid_t uid = ::geteuid();
  long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, hence the starting size of 1024.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int code = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the entry did not fit; the buffer doubles until it has reached 1 MiB, after
    // which the error is returned.
    if (code == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (code != 0) return Fail(fmt::format("user: lookup userid {}: {}", uid, std::strerror(code)));
    if (found == nullptr) return FromEnvironment(uid);
    // The fields of entry point into buffer, so they are copied into strings before it goes away.
    UserIdentity user{entry.pw_name ? entry.pw_name : "", entry.pw_dir ? entry.pw_dir : ""};
    if (user.home.empty()) user.home = GetEnv("HOME").value_or("");
    return user;
  }
}

std::string HomeDirectory() {
  if (auto home = GetEnv("HOME"); home && !home->empty()) return *home;
  auto user = CurrentUser();
  return user ? user->home : std::string();
}

}  // namespace ondra::platform
