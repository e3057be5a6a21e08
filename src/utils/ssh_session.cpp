/*
 * Logs in to an SSH server through libssh over a connection that is already made, reports the
 * server's host key and runs commands there. Open has to come first and succeed: it puts the
 * libssh session into State, which the later calls share and which frees it at the end. The login
 * methods ask State::Methods what the server offers, try one way in, and have State::Finish turn
 * libssh's answer into a Login. ServerKey and Run report failures through Result instead, and Run
 * needs a login that the server accepted.
 */
#include "utils/ssh_session.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <array>
#include <mutex>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/crypto.h"

namespace ondra::utils::ssh {
namespace {

// What libssh asks for when no known_hosts says otherwise, strongest first.
constexpr const char* kHostKeyAlgorithms[] = {"ssh-ed25519",         "ecdsa-sha2-nistp521",
                                              "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp256",
                                              "rsa-sha2-512",        "rsa-sha2-256"};

// The signature algorithms a known_hosts key type is shown with.
std::vector<std::string> AlgorithmsOf(const std::string& type) {
  // "ssh-rsa" names a key type, not a signature: the same RSA key signs with either SHA-2
  // algorithm, so it stands for both. The other types pass through as their own algorithm name.
  if (type == "ssh-rsa") return {"rsa-sha2-512", "rsa-sha2-256"};
  return {type};
}

// Puts the algorithms of the preferred types first and the rest of kHostKeyAlgorithms after them,
// without duplicates. {"ssh-rsa"} gives "rsa-sha2-512,rsa-sha2-256,ssh-ed25519,…", so the server
// is asked first for the kind of key already on record; an empty list gives the table's own order.
std::string HostKeyList(const std::vector<std::string>& preferred) {
  std::vector<std::string> order;
  for (const auto& type : preferred) {
    for (auto& algorithm : AlgorithmsOf(type)) {
      // A type outside the table is dropped, so the list handed to libssh holds names from
      // kHostKeyAlgorithms only.
      const bool supported = std::find(std::begin(kHostKeyAlgorithms), std::end(kHostKeyAlgorithms),
                                       algorithm) != std::end(kHostKeyAlgorithms);
      if (supported && std::find(order.begin(), order.end(), algorithm) == order.end()) {
        order.push_back(std::move(algorithm));
      }
    }
  }
  // Without the remaining algorithms, a server that has no key of a preferred type would share
  // none with us and the key exchange would fail before its key could be shown.
  for (const char* algorithm : kHostKeyAlgorithms) {
    if (std::find(order.begin(), order.end(), algorithm) == order.end())
      order.emplace_back(algorithm);
  }
  return fmt::format("{}", fmt::join(order, ","));
}

// A library's or a server's words, fit to be shown: no control character,
// one line, short.
std::string Cleaned(const char* text) {
  constexpr std::size_t kLongest = 160;
  std::string shown;
  // A null text counts as empty. The length is checked before each byte is added, so the result
  // stops at kLongest bytes.
  for (const char* c = text == nullptr ? "" : text; *c != '\0' && shown.size() < kLongest; ++c) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative,
    // fall below 0x20 and turn into blanks.
    const auto byte = static_cast<unsigned char>(*c);
    shown += byte < 0x20 || byte == 0x7f ? ' ' : *c;
  }
  return shown;
}

// Tests each known bit of libssh's mask, so the names come in the table's order, not the server's.
// A mask with the public key and password bits gives {"publickey", "password"}; bits outside the
// table are left out.
std::vector<std::string> MethodNames(int methods) {
  static constexpr std::array<std::pair<int, const char*>, 5> kNames = {{
      {SSH_AUTH_METHOD_PUBLICKEY, "publickey"},
      {SSH_AUTH_METHOD_PASSWORD, "password"},
      {SSH_AUTH_METHOD_INTERACTIVE, "keyboard-interactive"},
      {SSH_AUTH_METHOD_HOSTBASED, "hostbased"},
      {SSH_AUTH_METHOD_GSSAPI_MIC, "gssapi-with-mic"},
  }};
  std::vector<std::string> names;
  for (const auto& [bit, name] : kNames) {
    if ((methods & bit) != 0) names.emplace_back(name);
  }
  return names;
}

// Sessions may be opened from several threads; call_once lets one of them initialise the library
// while the others wait for it.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { ssh_init(); });
}

// Records that a key file asked for its passphrase, and gives none.
int NoPassphrase(const char*, char*, size_t, int, int, void* userdata) {
  *static_cast<bool*>(userdata) = true;
  // An error from the callback makes the import fail; WithKeyFile then tells a locked file from an
  // unreadable one by the flag set above.
  return SSH_ERROR;
}

struct KeyFree {
  void operator()(ssh_key key) const { ssh_key_free(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<ssh_key>, KeyFree>;

// Closes the channel before freeing it, on every way out of Run, including its early returns. The
// channel belongs to the session, so it must be gone before State frees that.
struct ChannelFree {
  void operator()(ssh_channel channel) const {
    ssh_channel_close(channel);
    ssh_channel_free(channel);
  }
};
using Channel = std::unique_ptr<std::remove_pointer_t<ssh_channel>, ChannelFree>;

}  // namespace

struct Session::State {
  ssh_session session = nullptr;
  bool connected = false;
  int methods = 0;     // offered, once asked
  bool asked = false;  // whether "none" was tried for the methods

  // A session that never connected is freed without a disconnect, and one that was never created
  // needs neither. The order matters: ssh_disconnect still uses what ssh_free releases.
  ~State() {
    if (session == nullptr) return;
    if (connected) ssh_disconnect(session);
    ssh_free(session);
  }

  // Reads the session's latest error, so it has to be called before another libssh call on the
  // same session replaces the text.
  std::string Error() const { return Cleaned(ssh_get_error(session)); }

  // Asks the server which methods it offers (by offering none).
  Login Methods() {
    Login login;
    if (!asked) {
      // The "none" request goes out once per session; later logins take the mask from methods.
      // Refused is the outcome that tells the login methods to go on with their own attempt.
      asked = true;
      const int answer = ssh_userauth_none(session, nullptr);
      if (answer == SSH_AUTH_SUCCESS) {
        login.outcome = Login::Outcome::Accepted;
        return login;
      }
      if (answer == SSH_AUTH_ERROR) {
        // The outcome keeps its default, Failed, so the callers return this login as it is.
        login.error = Error();
        return login;
      }
      methods = ssh_userauth_list(session, nullptr);
    }
    login.methods = MethodNames(methods);
    login.outcome = Login::Outcome::Refused;
    return login;
  }

  // Keeps the methods already in login and fills in the outcome. A partial success counts as
  // Refused, because the server wants a further step and the user is not logged in yet; an answer
  // that is neither success, denial nor partial is a broken session.
  Login Finish(Login login, int answer) {
    if (answer == SSH_AUTH_SUCCESS) {
      login.outcome = Login::Outcome::Accepted;
    } else if (answer == SSH_AUTH_DENIED || answer == SSH_AUTH_PARTIAL) {
      login.outcome = Login::Outcome::Refused;
    } else {
      login.outcome = Login::Outcome::Failed;
      login.error = Error();
    }
    return login;
  }
};

// The special members are defined here because State is complete only in this file. A moved-from
// Session holds a null state_, which the other methods would dereference.
Session::Session() : state_(std::make_unique<State>()) {}
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

Start Session::Open(platform::Connection connection, const std::string& address, int port,
                    const std::string& user, std::chrono::milliseconds limit,
                    const std::vector<std::string>& preferredKeyTypes,
                    const std::string& knownHostsPath) {
  InitialiseOnce();
  Start start;
  state_->session = ssh_new();
  if (state_->session == nullptr) {
    start.error = "out of memory";
    return start;
  }
  ssh_session session = state_->session;
  // libssh takes the limit in two parts, whole seconds and the remaining microseconds: 2500 ms
  // becomes 2 and 500000.
  long seconds = static_cast<long>(limit.count() / 1000);
  long micros = static_cast<long>(limit.count() % 1000) * 1000;
  const bool readConfig = false;
  const int noLog = SSH_LOG_NOLOG;
  const std::string hostKeys = HostKeyList(preferredKeyTypes);
  // Never the user's ssh_config (the run is given its host, port and user
  // as they are here) nor a known_hosts other than the one checked.
  const char* knownHosts = knownHostsPath.c_str();
  // From here the descriptor is no longer connection's to close; either the session takes it over
  // or the failure branch below does.
  socket_t fd = static_cast<socket_t>(connection.Release());
  if (ssh_options_set(session, SSH_OPTIONS_HOST, address.c_str()) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_PORT, &port) != SSH_OK ||
      (!user.empty() && ssh_options_set(session, SSH_OPTIONS_USER, user.c_str()) != SSH_OK) ||
      ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &seconds) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_TIMEOUT_USEC, &micros) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &readConfig) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_LOG_VERBOSITY, &noLog) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, knownHosts) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_HOSTKEYS, hostKeys.c_str()) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_FD, &fd) != SSH_OK) {
    // SSH_OPTIONS_FD is set last, so a failure anywhere in the chain means the session has not
    // taken the descriptor. Wrapping it in a Connection again gives it an owner.
    platform::Connection back(static_cast<platform::Connection::Native>(fd));
    start.error = state_->Error();
    return start;
  }
  const auto began = std::chrono::steady_clock::now();
  const int connected = ssh_connect(session);
  // Read before the result is looked at: a server can identify itself and still fail the key
  // exchange, and the banner is what separates Failed from the two outcomes without
  // identification.
  const char* banner = ssh_get_serverbanner(session);
  if (banner != nullptr) start.identification = banner;
  if (connected == SSH_OK) {
    state_->connected = true;
    start.outcome = Start::Outcome::Connected;
    return start;
  }
  if (banner == nullptr) {
    const std::string error = state_->Error();
    // A failure after at least nine tenths of the limit counts as a timeout whatever the error
    // says: with 10000 ms, from 9000 ms on. An earlier failure without a "Timeout" text means the
    // other side ended the connection.
    const bool late = std::chrono::steady_clock::now() - began >= limit - limit / 10;
    start.outcome = late || error.starts_with("Timeout") ? Start::Outcome::NoIdentification
                                                         : Start::Outcome::NotSsh;
    return start;
  }
  start.outcome = Start::Outcome::Failed;
  start.error = state_->Error();
  return start;
}

Result<HostKey> Session::ServerKey() {
  ssh_key raw = nullptr;
  if (ssh_get_server_publickey(state_->session, &raw) != SSH_OK) {
    return Fail("the server showed no host key");
  }
  // Owns the key from here on, so the error returns below free it.
  Key key(raw);
  HostKey shown;
  const enum ssh_keytypes_e type = ssh_key_type(key.get());
  // ECDSA keys get their name from the key itself, as the curve is part of it, for example
  // "ecdsa-sha2-nistp256".
  const bool ecdsa = type == SSH_KEYTYPE_ECDSA_P256 || type == SSH_KEYTYPE_ECDSA_P384 ||
                     type == SSH_KEYTYPE_ECDSA_P521;
  const char* name = ecdsa ? ssh_pki_key_ecdsa_name(key.get()) : ssh_key_type_to_char(type);
  shown.type = name == nullptr ? "unknown" : name;
  char* base64 = nullptr;
  if (ssh_pki_export_pubkey_base64(key.get(), &base64) != SSH_OK) {
    return Fail("the host key cannot be read");
  }
  auto blob = platform::Base64Decode(base64);
  // Freed before the decoding result is checked, so both outcomes release it.
  ssh_string_free_char(base64);
  if (!blob) return Fail("the host key cannot be read");
  shown.blob = std::move(*blob);
  unsigned char* hash = nullptr;
  size_t length = 0;
  if (ssh_get_publickey_hash(key.get(), SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK) {
    return Fail("the host key cannot be read");
  }
  char* fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
  ssh_clean_pubkey_hash(&hash);
  if (fingerprint == nullptr) return Fail("the host key cannot be read");
  shown.fingerprint = fingerprint;
  ssh_string_free_char(fingerprint);
  return shown;
}

Login Session::WithPassword(const std::string& password) {
  Login login = state_->Methods();
  if (login.outcome != Login::Outcome::Refused) return login;
  // Plain password login is preferred; keyboard-interactive serves as the fallback. If the server
  // offers neither, the Refused login with its list of methods is returned and the password is not
  // sent.
  if ((state_->methods & SSH_AUTH_METHOD_PASSWORD) != 0) {
    return state_->Finish(std::move(login),
                          ssh_userauth_password(state_->session, nullptr, password.c_str()));
  }
  if ((state_->methods & SSH_AUTH_METHOD_INTERACTIVE) == 0) return login;
  // The password as the answer to the one hidden prompt a server asks
  // through keyboard-interactive; a round with other prompts is refused.
  int answer = ssh_userauth_kbdint(state_->session, nullptr, nullptr);
  // SSH_AUTH_INFO means the server has sent another round. A round without prompts is simply
  // acknowledged, and the cap of four keeps a server from asking forever.
  for (int round = 0; answer == SSH_AUTH_INFO && round < 4; ++round) {
    const int prompts = ssh_userauth_kbdint_getnprompts(state_->session);
    if (prompts > 1) break;
    if (prompts == 1) {
      char echo = 0;
      ssh_userauth_kbdint_getprompt(state_->session, 0, &echo);
      // A prompt whose answer would be echoed is not asking for a secret, so the password is not
      // given to it.
      if (echo != 0) break;
      if (ssh_userauth_kbdint_setanswer(state_->session, 0, password.c_str()) < 0) break;
    }
    answer = ssh_userauth_kbdint(state_->session, nullptr, nullptr);
  }
  // Leaving the loop early or running out of rounds leaves SSH_AUTH_INFO behind, which Finish
  // would report as a broken session; it is turned into a denial instead.
  return state_->Finish(std::move(login), answer == SSH_AUTH_INFO ? SSH_AUTH_DENIED : answer);
}

Login Session::WithKeyFile(const std::string& path) {
  Login login = state_->Methods();
  if (login.outcome != Login::Outcome::Refused) return login;
  bool asked = false;
  ssh_key raw = nullptr;
  const int read = ssh_pki_import_privkey_file(path.c_str(), nullptr, NoPassphrase, &asked, &raw);
  Key key(raw);
  if (read != SSH_OK && asked) {
    login.outcome = Login::Outcome::NeedsPassphrase;
    ssh_key pub = nullptr;
    if (ssh_pki_import_pubkey_file((path + ".pub").c_str(), &pub) == SSH_OK) {
      Key publicKey(pub);
      // Asks only whether the server would accept this public key; nothing is signed, so the
      // passphrase is not needed.
      login.keyAccepted =
          ssh_userauth_try_publickey(state_->session, nullptr, publicKey.get()) == SSH_AUTH_SUCCESS;
    }
    return login;
  }
  if (read != SSH_OK) {
    // The file is judged before the server's methods, so a bad key file is reported even when the
    // server does not offer public key login.
    login.outcome = Login::Outcome::KeyUnreadable;
    return login;
  }
  if ((state_->methods & SSH_AUTH_METHOD_PUBLICKEY) == 0) return login;
  return state_->Finish(std::move(login),
                        ssh_userauth_publickey(state_->session, nullptr, key.get()));
}

Login Session::WithDefaults() {
  Login login = state_->Methods();
  if (login.outcome != Login::Outcome::Refused) return login;
  if ((state_->methods & SSH_AUTH_METHOD_PUBLICKEY) == 0) return login;
  return state_->Finish(std::move(login),
                        ssh_userauth_publickey_auto(state_->session, nullptr, nullptr));
}

Result<CommandOutput> Session::Run(const std::string& command, std::size_t most,
                                   std::chrono::milliseconds limit) {
  // Taken before the channel is opened, so the time for opening it and requesting the command
  // counts towards limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  Channel channel(ssh_channel_new(state_->session));
  if (!channel) return Fail("no session: " + state_->Error());
  if (ssh_channel_open_session(channel.get()) != SSH_OK) {
    return Fail("no session: " + state_->Error());
  }
  if (ssh_channel_request_exec(channel.get(), command.c_str()) != SSH_OK) {
    return Fail("the command was refused: " + state_->Error());
  }
  CommandOutput result;
  std::array<char, 4096> buffer{};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return Fail(fmt::format("the command did not end within {} ms", limit.count()));
    }
    // Waits at most for the time left. A zero means nothing arrived, and the loop goes round to
    // the deadline check.
    const int ready = ssh_channel_poll_timeout(channel.get(), static_cast<int>(left.count()), 0);
    if (ready == SSH_EOF) break;
    if (ready == SSH_ERROR) return Fail("the session broke off: " + state_->Error());
    if (ready > 0) {
      const int got = ssh_channel_read_nonblocking(channel.get(), buffer.data(), buffer.size(), 0);
      if (got == SSH_ERROR) return Fail("the session broke off: " + state_->Error());
      // Output beyond most is still read but thrown away, so the command can go on to its end.
      // With most at 5000, a full read of 4096 bytes is kept whole and only 904 of the next.
      if (got > 0 && result.output.size() < most) {
        result.output.append(buffer.data(),
                             std::min<std::size_t>(got, most - result.output.size()));
      }
    }
    // Standard error is read too, or a chatty command would stall.
    while (ssh_channel_read_nonblocking(channel.get(), buffer.data(), buffer.size(), 1) > 0) {
    }
  }
  result.status = ssh_channel_get_exit_status(channel.get());
  return result;
}

}  // namespace ondra::utils::ssh
