#pragma once

// The check's log-in to a host over SSH, as the run will log in: the
// server's identification, its host key against the user's known_hosts,
// the same user with the same key file or password, a command, and the
// host's facts. Each step within the check's time limit; at most a set
// number of sessions at once.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/network.h"
#include "wizard/preflight/preflight.h"

namespace ondra::wizard::preflight {

// How the run reaches a host. The password is the secret itself: it goes to
// the server and nowhere else.
struct LoginAccess {
  std::string user;      // the account; never empty here
  std::string keyPath;   // empty: none given
  std::string password;  // empty: none given; taken before the key file
  std::string knownHostsPath;
  std::string knownHostsText;     // the file as read once for every host
  std::string knownHostsProblem;  // why it could not be read; empty when it was
  bool knownHostsMissing = false;
};

// ReadKnownHosts reads access.knownHostsPath into the access.
void ReadKnownHosts(LoginAccess& access);

// SessionGate lets at most `slots` sessions run at once.
class SessionGate {
 public:
  explicit SessionGate(int slots) : free_(slots < 1 ? 1 : slots) {}
  void Enter();
  void Leave();

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int free_;
};

// KnownHostsPath is the user's own known_hosts: ".ssh/known_hosts" in the
// home folder, on every system.
std::string KnownHostsPath();

// CheckLogin logs in over connection, made to address and port, adding a
// finding for each step to out under group; it stops at the first step
// that fails.
void CheckLogin(std::vector<Finding>& out, const std::string& group, const std::string& host,
                platform::Connection connection, const std::string& address, int port,
                const LoginAccess& access, std::chrono::milliseconds limit);

}  // namespace ondra::wizard::preflight
