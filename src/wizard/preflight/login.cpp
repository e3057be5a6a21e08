/*
 * Tries an SSH log-in on an already open connection and records each stage as a finding: server
 * identification, host key, log-in, then a trial command and the host's facts. CheckLogin drives
 * the stages in that order over one session and stops at the first that makes the next pointless.
 * The known_hosts text comes in through LoginAccess, which ReadKnownHosts fills beforehand.
 * SessionGate is separate from this path and limits how many holders may be inside at once.
 */
#include "wizard/preflight/login.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/user.h"
#include "utils/host_facts.h"
#include "utils/known_hosts.h"
#include "utils/ssh_session.h"

namespace ondra::wizard::preflight {
namespace {

namespace ssh = utils::ssh;

// A command's output is read up to this much.
constexpr std::size_t kMostOutput = utils::kHostFactsMaxBytes;

// Outside text as it may be shown: no control character, and short.
std::string Printable(std::string_view text, std::size_t longest = 80) {
  std::string shown;
  // Control bytes become question marks, so a server's text cannot move the cursor or break the
  // line. Bytes from 0x80 up pass unchanged. The limit counts bytes and the dots come on top: 100
  // bytes with a limit of 80 give 83.
  for (char c : text.substr(0, longest)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (text.size() > longest) shown += "...";
  return shown;
}

std::string JoinedBy(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

// Binds one group name to the caller's list, so the checks below name only the check, its status
// and the reason. It holds a reference, so the list must outlive it.
class Steps {
 public:
  Steps(std::vector<Finding>& out, std::string group) : out_(out), group_(std::move(group)) {}
  void Add(const char* check, Status status, std::string reason) {
    out_.push_back({group_, check, status, std::move(reason)});
  }

 private:
  std::vector<Finding>& out_;
  std::string group_;
};

std::string Identified(const std::string& line) {
  // "SSH-2.0-OpenSSH_9.2p1 Debian-2": the protocol, then the software.
  const std::size_t dash = line.find('-', 4);
  // The search starts at 4 to pass over the dash of "SSH-" itself. The example above splits at
  // index 7 into "SSH-2.0: OpenSSH_9.2p1 Debian-2". A line without a second dash is shown whole.
  if (!line.starts_with("SSH-") || dash == std::string::npos) return Printable(line);
  return fmt::format("{}: {}", Printable(line.substr(0, dash)), Printable(line.substr(dash + 1)));
}

// The host key against known_hosts; false when the check stops here.
bool CheckHostKey(Steps& steps, ssh::Session& session, const std::string& host, int port,
                  const LoginAccess& access) {
  auto key = session.ServerKey();
  if (!key) {
    steps.Add("host key", Status::Error, key.error().message());
    return false;
  }
  const std::string shown = key->type + " " + key->fingerprint;
  const std::string file = Printable(access.knownHostsPath, 120);
  // Ends each warning that lets the check go on with an unconfirmed key.
  constexpr const char* kCompare = "the run does not check host keys: compare it with the host's";
  // Tested before the lookup, because ReadKnownHosts leaves the text empty after a problem and the
  // key would otherwise be reported as merely not listed.
  if (!access.knownHostsProblem.empty()) {
    steps.Add("host key", Status::Warning,
              fmt::format("{}: {} cannot be read ({}); {}", shown, file, access.knownHostsProblem,
                          kCompare));
    return true;
  }
  auto known = utils::LookUpHostKey(access.knownHostsText, host, port, key->type, key->blob);
  if (!known) {
    steps.Add("host key", Status::Warning,
              fmt::format("{}: {} cannot be read ({}); {}", shown, file, known.error().message(),
                          kCompare));
    return true;
  }
  // A matching or unknown key lets the check go on. A differing or revoked one stops it before any
  // password or key is offered to that host.
  switch (known->verdict) {
    case utils::HostKeyVerdict::Matches:
      steps.Add("host key", Status::Ok,
                fmt::format("{}: known, as in {} line {}", shown, file, known->line));
      return true;
    case utils::HostKeyVerdict::Differs:
      steps.Add(
          "host key", Status::Error,
          fmt::format("{}: not the key {} line {} holds for {}: the key changed, or "
                      "another machine answers",
                      shown, file, known->line, Printable(utils::KnownHostsName(host, port))));
      return false;
    case utils::HostKeyVerdict::Revoked:
      steps.Add("host key", Status::Error,
                fmt::format("{}: revoked in {} line {}", shown, file, known->line));
      return false;
    case utils::HostKeyVerdict::Unknown:
      break;
  }
  // Tells a file that does not exist from one that lacks this key.
  std::string where =
      access.knownHostsMissing ? fmt::format("no {}", file) : fmt::format("not in {}", file);
  // The host is listed, but under other key types. With only ssh-ed25519 held, the text adds
  // "which holds its ssh-ed25519 key only".
  if (!known->knownTypes.empty()) {
    where += fmt::format(", which holds its {} key only", JoinedBy(known->knownTypes, " and "));
  }
  steps.Add("host key", Status::Warning, fmt::format("{}: {}; {}", shown, where, kCompare));
  return true;
}

// What the server offers, in words: "publickey and password".
std::string Offered(const ssh::Login& login) {
  if (login.methods.empty()) return "no method";
  return JoinedBy(login.methods, " and ");
}

bool Offers(const ssh::Login& login, std::string_view method) {
  return std::find(login.methods.begin(), login.methods.end(), method) != login.methods.end();
}

// The log-in as the run will do it; false when the check stops here.
bool CheckAuthentication(Steps& steps, ssh::Session& session, const LoginAccess& access) {
  const std::string user = "user " + Printable(access.user, 40);
  // The order of these values is the index into kWith and kGiven below, so all three must change
  // together.
  enum class Method { Password, KeyFile, Defaults };
  // A password wins over a key file when both are given, and the default keys are tried only when
  // neither is. Just one method is attempted, with no fallback to another.
  const Method method = !access.password.empty()  ? Method::Password
                        : !access.keyPath.empty() ? Method::KeyFile
                                                  : Method::Defaults;
  const ssh::Login login = method == Method::Password  ? session.WithPassword(access.password)
                           : method == Method::KeyFile ? session.WithKeyFile(access.keyPath)
                                                       : session.WithDefaults();
  constexpr const char* kWith[] = {"the password", "the key file",
                                   "the agent's or the user's own keys"};
  const char* with = kWith[static_cast<int>(method)];
  switch (login.outcome) {
    case ssh::Login::Outcome::Accepted:
      steps.Add("login", Status::Ok, fmt::format("{}: logged in with {}", user, with));
      return true;
    case ssh::Login::Outcome::NeedsPassphrase:
      // Only a definite refusal of the public key is an error, since no passphrase would help
      // then. When the server's answer is not known, the warning below leaves out the remark about
      // acceptance.
      if (login.keyAccepted == false) {
        steps.Add("login", Status::Error,
                  fmt::format("{}: the key file needs a passphrase, and the server refuses its "
                              "public key (it accepts {})",
                              user, Offered(login)));
      } else {
        steps.Add(
            "login", Status::Warning,
            fmt::format("{}: the key file needs a passphrase: the tool will ask for it{}", user,
                        login.keyAccepted ? "; the server accepts its public key" : ""));
      }
      // Stops even after a mere warning: without the passphrase there is no logged-in session to
      // run commands in.
      return false;
    case ssh::Login::Outcome::KeyUnreadable:
      steps.Add(
          "login", Status::Error,
          fmt::format("{}: the key file is not a private key SSH reads (OpenSSH or PEM)", user));
      return false;
    case ssh::Login::Outcome::Failed:
      steps.Add("login", Status::Error,
                fmt::format("{}: the session broke off: {}", user,
                            login.error.empty() ? "no reason given" : login.error));
      return false;
    case ssh::Login::Outcome::Refused:
      break;
  }
  // Separates a method the server does not take from credentials it turned down. A password also
  // counts as offered under keyboard-interactive. If a password is given and the server lists only
  // publickey, the reason reads "the server accepts publickey only; a password was given".
  const bool offered = method == Method::Password
                           ? Offers(login, "password") || Offers(login, "keyboard-interactive")
                           : Offers(login, "publickey");
  if (!offered) {
    constexpr const char* kGiven[] = {"a password was given", "a key file was given",
                                      "no password or key file was given"};
    steps.Add("login", Status::Error,
              fmt::format("{}: the server accepts {} only; {}", user, Offered(login),
                          kGiven[static_cast<int>(method)]));
  } else {
    steps.Add("login", Status::Error,
              fmt::format("{}: the server refused {} (it accepts {})", user, with, Offered(login)));
  }
  return false;
}

void CheckCommands(Steps& steps, ssh::Session& session, std::chrono::milliseconds limit) {
  // A command with no effect and no output shows whether this account may run commands at all,
  // before the longer facts command is tried.
  auto ran = session.Run("true", kMostOutput, limit);
  if (!ran) {
    steps.Add("command", Status::Error, "true: " + ran.error().message());
    return;
  }
  if (ran->status != 0) {
    // A negative status stands for a command that ended without reporting one, so it is not
    // printed as a number.
    steps.Add("command", Status::Error,
              ran->status < 0 ? std::string("true: ended without an exit status")
                              : fmt::format("true: exit status {}", ran->status));
    return;
  }
  auto told = session.Run(utils::FactsCommand(), kMostOutput, limit);
  if (!told) {
    // The trial command has already succeeded, so failing to read the facts is only a warning.
    steps.Add("command", Status::Ok, "true runs");
    steps.Add("facts", Status::Warning, "not read: " + told.error().message());
    return;
  }
  const utils::HostFacts facts = utils::ParseHostFacts(told->output);
  std::string rights = "true runs";
  // Both facts may be unset. Root is tested first because sudo adds nothing for it, and when
  // neither is known the text stays "true runs".
  if (facts.root == true) {
    rights += "; the user is root";
  } else if (facts.sudo) {
    rights += *facts.sudo ? "; sudo -n true: allowed" : "; sudo -n true: not allowed";
  }
  steps.Add("command", Status::Ok, std::move(rights));
  const std::string line = utils::FactsLine(facts);
  if (line.empty()) {
    steps.Add("facts", Status::Warning, "not read: the host told none");
  } else {
    steps.Add("facts", Status::Ok, line);
  }
}

}  // namespace

// Blocks until a place is free. The predicate is tested again after each wake-up, so a spurious
// one takes no place. Every Enter needs one matching Leave, or the place is lost to later callers.
void SessionGate::Enter() {
  std::unique_lock lock(mutex_);
  opened_.wait(lock, [this] { return free_ > 0; });
  --free_;
}

void SessionGate::Leave() {
  {
    std::lock_guard lock(mutex_);
    ++free_;
  }
  // Notified after the lock is released, so the woken thread can take the mutex at once. One freed
  // place serves one waiter.
  opened_.notify_one();
}

std::string KnownHostsPath() { return platform::HomeDirectory() + "/.ssh/known_hosts"; }

// The caller sets knownHostsPath first. The outcome is the text, the missing flag or a problem,
// and the text is empty in the last two cases. Clearing all three at the start lets the same
// LoginAccess be read again.
void ReadKnownHosts(LoginAccess& access) {
  access.knownHostsText.clear();
  access.knownHostsProblem.clear();
  access.knownHostsMissing = false;
  auto status = platform::PathStatus(access.knownHostsPath);
  if (!status) {
    access.knownHostsMissing = true;
    return;
  }
  // Checked before opening, because opening or reading something like a pipe could block.
  if (status->type != platform::EntryType::Regular) {
    access.knownHostsProblem = "not a regular file";
    return;
  }
  auto file = platform::InputFile::Open(access.knownHostsPath);
  if (!file) {
    access.knownHostsProblem = "this user cannot read it";
    return;
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    auto read = file->Read(buffer);
    if (!read) {
      access.knownHostsProblem = "this user cannot read it";
      // Drops the part already read: a lookup in half a file could miss the line that revokes or
      // contradicts the key.
      access.knownHostsText.clear();
      return;
    }
    // A read of zero bytes is the end of the file, and the text is complete.
    if (*read == 0) return;
    access.knownHostsText.append(buffer.data(), *read);
    // Measured on the bytes actually read, so a file that grows meanwhile is caught too. A file of
    // exactly the limit passes, and the text exceeds it by at most one buffer before it is
    // dropped. The shift by 20 turns bytes into MiB.
    if (access.knownHostsText.size() > utils::kKnownHostsMaxBytes) {
      access.knownHostsProblem =
          fmt::format("larger than {} MiB", utils::kKnownHostsMaxBytes >> 20);
      access.knownHostsText.clear();
      return;
    }
  }
}

// Takes over the connection and hands it to the session. Findings are appended to out, and those
// already there are left alone.
void CheckLogin(std::vector<Finding>& out, const std::string& group, const std::string& host,
                platform::Connection connection, const std::string& address, int port,
                const LoginAccess& access, std::chrono::milliseconds limit) {
  Steps steps(out, group);
  std::vector<std::string> knownTypes;
  // The server has not shown its key yet, so only the key types held for this host are wanted,
  // which Open receives. A failed lookup leaves the list empty, and CheckHostKey reports that
  // failure later.
  if (auto known = utils::LookUpHostKey(access.knownHostsText, host, port, "", "")) {
    knownTypes = known->knownTypes;
  }
  ssh::Session session;
  const ssh::Start start = session.Open(std::move(connection), address, port, access.user, limit,
                                        knownTypes, access.knownHostsPath);
  // Every outcome but Connected adds one error and ends the check.
  switch (start.outcome) {
    case ssh::Start::Outcome::NoIdentification:
      return steps.Add("ssh server", Status::Error,
                       fmt::format("port {} answers, but sent no SSH identification within {} ms",
                                   port, limit.count()));
    case ssh::Start::Outcome::NotSsh:
      return steps.Add("ssh server", Status::Error,
                       fmt::format("port {} answers, but not as an SSH server", port));
    case ssh::Start::Outcome::Failed:
      // Without an identification there is no server software to name, so only the error is given.
      if (start.identification.empty()) {
        return steps.Add("ssh server", Status::Error, "no SSH session: " + start.error);
      }
      return steps.Add("ssh server", Status::Error,
                       fmt::format("{}, but the key exchange failed: {}",
                                   Identified(start.identification), start.error));
    case ssh::Start::Outcome::Connected:
      break;
  }
  steps.Add("ssh server", Status::Ok, "speaks " + Identified(start.identification));
  // The host key is judged before the log-in so that credentials do not go to a host whose key is
  // known to be wrong. Commands need the logged-in session that the second check leaves behind.
  if (!CheckHostKey(steps, session, host, port, access)) return;
  if (!CheckAuthentication(steps, session, access)) return;
  CheckCommands(steps, session, limit);
}

}  // namespace ondra::wizard::preflight
