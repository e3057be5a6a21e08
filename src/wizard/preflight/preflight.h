#pragma once

// The pre-flight check: what would make a run fail, found before the run
// starts. It looks at this machine (the tool, the project folder, the
// working folder, ".env"), at a parameters text with the wizard's own rules,
// at the SSH key file, and at every host over the network, all hosts at
// once, each within a time limit. It changes nothing and shows no secret:
// a value from the parameters is shown only when it passed its rule (a host
// name), a key only cleaned of control characters.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondra::wizard::preflight {

enum class Status { Ok, Warning, Error };

// "ok", "warning", "error".
std::string_view StatusWord(Status status);

struct Finding {
  std::string group;  // where it belongs: "This machine", the file, a host
  std::string check;  // what was checked, a short fixed name ("resolves")
  Status status = Status::Ok;
  std::string reason;                    // one line
  std::vector<std::string> addresses{};  // a host's, when the check resolved it
};

struct Report {
  std::vector<Finding> findings;

  int Count(Status status) const;
  bool Failed() const { return Count(Status::Error) > 0; }
};

// How long one network step of one host may take (a look-up, a connection).
inline constexpr std::chrono::milliseconds kNetworkLimit{3000};
inline constexpr int kSshPort = 22;
// How many hosts the check logs in to at once.
inline constexpr int kSshSessions = 16;

struct Request {
  // The parameters text and the name it is shown under; none: no file.
  std::optional<std::string> params;
  std::string paramsName = "Parameters";
  std::string paramsError;  // why the file could not be read; then no text
  // The keys the run needs. None: a file for any plan, so a key that every
  // plan needs is an error and one that only some plans need is a warning.
  std::optional<std::vector<std::string>> requiredKeys;
  std::string sshUser;     // empty: none given
  std::string sshKeyPath;  // empty: none given
  bool sshPassword = false;
  // The password itself, for the log-in: it goes to the hosts and nowhere
  // else (with sshPassword set).
  std::string sshPasswordText;
  int sshPort = kSshPort;
  std::chrono::milliseconds limit = kNetworkLimit;
  bool machine = true;  // the checks of this machine
  // Whether each host is logged in to, as the run will, or only its port
  // tried; with how many sessions at once, and which known_hosts (empty:
  // the user's own).
  bool login = true;
  int sessions = kSshSessions;
  std::string knownHostsPath;
};

// A host to reach and the roles the parameters give it.
struct Host {
  std::string name;
  std::vector<std::string> roles;  // "primary server", "compiler", …
  bool primary = false;
};

// SshPortOf is the SSH port the tool arguments give ("--port 2222", as
// "-t port=2222" makes it), or none when they give none or no port number.
std::optional<int> SshPortOf(const std::vector<std::string>& toolArgs);

// KeysNeededBy is the keys a plan ("install", "upgrade", "convert",
// "backup", "restore") cannot run without.
std::vector<std::string> KeysNeededBy(std::string_view plan);

// The checks of this machine: the tool (its version read within limit),
// the project folder (reported, not repaired), the working folder, ".env".
std::vector<Finding> CheckMachine(std::chrono::milliseconds toolLimit);

struct ParamsCheck {
  std::vector<Finding> findings;
  std::vector<Host> hosts;  // the well-formed hosts of the roles, each once
};

// CheckParams checks a parameters text: a JSON object, every key known, of
// the type the plans expect, the required keys present, every host name
// fully qualified, distinct hosts where the roles must differ, a release
// this program carries.
ParamsCheck CheckParams(std::string_view text, const std::string& group,
                        const std::optional<std::vector<std::string>>& requiredKeys);

// NearestKey is the known parameter key closest to an unknown one, when one
// is close enough to be a slip of the keyboard; empty otherwise.
std::string NearestKey(std::string_view key);

// DistinctFrom is the role whose host the host of this key must not share
// ("replica_host": "primary_host"), or empty when there is none.
std::string_view DistinctFrom(std::string_view key);

// SameHostError is what the check says when the host of key is the host of
// otherKey (letter case aside), or empty when they differ or the other is
// not given. The screen that takes the host says the same.
std::string SameHostError(std::string_view key, std::string_view host, std::string_view otherKey,
                          std::string_view otherHost);

// KeyFileError is what the check says of an SSH key file it counts as an
// error (not there, not a regular file, unreadable, no private key, open to
// others), or empty when the file passes. The screens that take the key
// file say the same.
std::string KeyFileError(const std::string& path);

// CheckSshAccess checks the user name by the wizard's rule and the key
// file: there, a regular file this user can read, a private key, closed to
// everyone else.
std::vector<Finding> CheckSshAccess(const Request& request);

struct LoginAccess;
class SessionGate;

// CheckHost checks one host over the network: its name resolves (within
// limit), and something answers on the SSH port (within limit); for the
// primary server, whether it is this machine, which the plan reaches by
// local transport instead. Given access, it then logs in as the run will
// (login.h), once the gate lets it.
std::vector<Finding> CheckHost(const Host& host, int port, std::chrono::milliseconds limit,
                               const LoginAccess* access = nullptr, SessionGate* gate = nullptr);

// CheckHosts runs CheckHost for every host at once, with at most sessions
// log-ins at a time; the findings come in the hosts' order.
std::vector<Finding> CheckHosts(const std::vector<Host>& hosts, int port,
                                std::chrono::milliseconds limit,
                                const LoginAccess* access = nullptr, int sessions = kSshSessions);

// Run is the whole check for a request.
Report Run(const Request& request);

}  // namespace ondra::wizard::preflight
