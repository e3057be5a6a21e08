#pragma once

// The session file ".lastsession": every answer of the wizard, written when
// the wizard quits and offered for loading the next time it starts. The SSH
// password is kept only encrypted (password_crypto.h), under
// "sshPassword_encrypted".

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "tui/program.h"
#include "tui/tea.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard::session {

inline constexpr const char* kSessionFile = ".lastsession";

// The loader does not know the engine; the engine installs these when the
// wizard starts. Either may be empty, and the step needing it is skipped.
struct SessionHooks {
  // DecryptPasswordHook: stored form in, plain text or an error out.
  std::function<Result<std::string>(const std::string&)> decryptPassword;
  // WizardLogHook: writes one wizard log line.
  std::function<void(const std::string&)> wizardLog;
};

// DefaultSessionHooks decrypts as the current user and logs to logFileName
// (the wizard log of this run).
SessionHooks DefaultSessionHooks(std::string logFileName);

void InstallSessionHooks(SessionHooks hooks);
SessionHooks InstalledSessionHooks();

// LoadSession reads ".lastsession" (from the working folder) or a run record
// (a path holding "fail_" or "success_"; any other path loads nothing) into a
// new map. Nothing when the file cannot be read or is not a JSON object.
// Numbers come back as double, lists as std::vector<std::any>, objects as
// std::map<std::string, std::any>, except: "config" becomes a map of its
// text entries ("config" that is not an object is dropped, so loading never
// takes the wizard log away), "dns_alt_names" and "compiler_hosts" become
// lists of their text entries, and a password that decrypts moves from
// "sshPassword_encrypted" to "sshPassword" (one that does not stays where it
// was, with a warning through the log hook).
std::optional<DataStore> LoadSession(const std::string& path);
std::optional<DataStore> LoadSession(const std::string& path, const SessionHooks& hooks);

// DecodeSession is LoadSession after the read: the bytes of a session or run
// record into a map, as above. Text nested or sized beyond the limits of
// utils/json_input.h loads nothing, like any text that is not a JSON object.
std::optional<DataStore> DecodeSession(std::string_view bytes, const SessionHooks& hooks);

// Encrypts a password for the session file.
using PasswordEncrypter = std::function<Result<std::string>(const std::string&)>;

// SaveSession stores "workflow" = workflowName in data, then writes data to
// path with "sshPassword" replaced by "sshPassword_encrypted" (left out, with
// a warning in the wizard log, when it cannot be encrypted).
Result<> SaveSession(DataStore& data, const std::string& workflowName, const std::string& path,
                     const PasswordEncrypter& encrypt);
Result<> SaveSession(DataStore& data, const std::string& workflowName,
                     const std::string& path = kSessionFile);

// What the quit filter needs from the root model: its data store (null when
// the root model is not the main model) and the selected workflow's name.
struct SessionView {
  DataStore* data = nullptr;
  std::string workflowName;
};
using SessionSource = std::function<SessionView(tui::Model&)>;

// QuitFilter is the program's message filter: on the framework's quit it
// saves the session; every message goes on unchanged. The main model wires
// it as
//   options.filter = session::QuitFilter([](tui::Model& m) {
//     auto* main = m.As<mainModel>();
//     return main ? session::SessionView{&main->MutableData(),
//                                        main->CurrentWorkflow().WorkflowName}
//                 : session::SessionView{};
//   });
tui::MessageFilter QuitFilter(SessionSource source, std::string path = kSessionFile);

}  // namespace ondra::wizard::session
