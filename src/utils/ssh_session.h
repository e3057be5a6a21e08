#pragma once

// One SSH session, as the check of a host opens it: over a connection
// already made, within a time limit for each step, logging in as the run
// would, running a command or two. libssh stays inside ssh_session.cpp.
// Nothing here shows a password or a passphrase, nor the words of a
// library that might quote them.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/network.h"

namespace ondra::utils::ssh {

// The server's identification line and what came of the key exchange.
struct Start {
  enum class Outcome {
    Connected,         // identification read, keys exchanged
    NoIdentification,  // nothing like an identification line within the limit
    NotSsh,            // the connection ended without one
    Failed,            // an SSH server, but the key exchange failed (`error`)
  };
  Outcome outcome = Outcome::Failed;
  std::string identification;  // "SSH-2.0-OpenSSH_9.2p1 …", as sent
  std::string error;           // the library's words, cleaned, for Failed
};

struct HostKey {
  std::string type;         // "ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa"
  std::string blob;         // the public key's bytes, as known_hosts holds them
  std::string fingerprint;  // "SHA256:…" as OpenSSH prints it
};

struct Login {
  enum class Outcome {
    Accepted,
    Refused,          // the server said no to what was offered
    NeedsPassphrase,  // the key file is locked; `keyAccepted` tells the rest
    KeyUnreadable,    // the key file is no private key this library reads
    Failed,           // the session broke off (`error`)
  };
  Outcome outcome = Outcome::Failed;
  // The methods the server offers ("publickey", "password", …).
  std::vector<std::string> methods;
  // With NeedsPassphrase: whether the server takes the key's public half
  // (read from "<key>.pub"); none when there is no such file.
  std::optional<bool> keyAccepted;
  std::string error;
};

struct CommandOutput {
  int status = -1;     // the command's exit status; -1 when it gave none
  std::string output;  // standard output, up to the most asked for
};

class Session {
 public:
  Session();
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  ~Session();

  // Opens the session over connection (handed over whatever comes of it)
  // as user, each step within limit. preferredKeyTypes are the host key
  // types asked for first (those known_hosts holds for the host); the
  // library reads no known_hosts but knownHostsPath, the file checked.
  Start Open(platform::Connection connection, const std::string& address, int port,
             const std::string& user, std::chrono::milliseconds limit,
             const std::vector<std::string>& preferredKeyTypes, const std::string& knownHostsPath);

  Result<HostKey> ServerKey();

  Login WithPassword(const std::string& password);
  Login WithKeyFile(const std::string& path);
  // What the run does when given neither: the agent, then the user's keys.
  Login WithDefaults();

  // Run runs command in a session of its own and reads what it prints, up
  // to most bytes, within limit.
  Result<CommandOutput> Run(const std::string& command, std::size_t most,
                            std::chrono::milliseconds limit);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ondra::utils::ssh
