/*
 * Carries the wizard's data store to a session file and back, with the SSH password taken out of
 * its plain form on the way to disk. Loading runs from LoadSession through a path check and the
 * read into DecodeSession, which rebuilds generic values first and then narrows the few keys whose
 * readers need exact types. Saving works on a copy of the store, swaps the password for its
 * encrypted form and hands the copy to SaveParams. The hooks sit in one mutex-guarded slot, which
 * must be filled before the one-argument LoadSession can decrypt or log.
 */
#include "wizard/components/kx/utils/session.h"

#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/file_system.h"
#include "utils/json_input.h"
#include "utils/log.h"
#include "wizard/components/kx/utils/password_crypto.h"
#include "wizard/components/kx/utils/save_params.h"
#include "wizard/components/kx/utils/session_json.h"
#include "wizard/components/kx/utils/wizard_log.h"

namespace ondra::wizard::session {
namespace {

constexpr const char* kPassword = "sshPassword";
constexpr const char* kEncryptedPassword = "sshPassword_encrypted";

struct HookSlot {
  std::mutex mutex;
  SessionHooks hooks;
};

HookSlot& Hooks() {
  static HookSlot slot;
  return slot;
}

// The markers are looked for in the whole path, folders included, so "runs/fail_3.json" passes.
// The session file is accepted only by its exact bare name: "./.lastsession" is refused.
bool MayLoad(const std::string& path) {
  return path == kSessionFile || path.find("fail_") != std::string::npos ||
         path.find("success_") != std::string::npos;
}

std::optional<std::string> ReadBytes(const std::string& path) {
  auto bytes = utils::RealFileSystem().ReadFile(path == kSessionFile ? "./.lastsession" : path);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

void RestorePassword(DataStore& data, const SessionHooks& hooks) {
  const auto* stored = DataAs<std::string>(data, kEncryptedPassword);
  if (stored == nullptr || !hooks.decryptPassword) return;
  auto password = hooks.decryptPassword(*stored);
  if (password) {
    data[kPassword] = std::move(*password);
    // stored points into data, so this erase has to follow the decryption that reads it. On
    // failure neither key changes, and the encrypted form is still there for a later save.
    data.erase(kEncryptedPassword);
  } else if (hooks.wizardLog) {
    hooks.wizardLog("Warning: Failed to decrypt SSH password from session");
  }
}

void NarrowConfig(DataStore& data) {
  auto it = data.find("config");
  if (it == data.end()) return;
  const auto* object = std::any_cast<std::map<std::string, std::any>>(&it->second);
  if (object == nullptr) {
    data.erase(it);
    return;
  }
  std::map<std::string, std::string> config;
  for (const auto& [key, value] : *object) {
    if (const auto* text = std::any_cast<std::string>(&value)) config[key] = *text;
  }
  // object points into the value replaced here, so the new map must be complete before the
  // assignment. It has the exact type LogFileName asks for.
  it->second = std::move(config);
}

// A list ["a", 5, "b"] becomes {"a", "b"}. A value that is not a list stays as it is, whereas
// NarrowConfig drops a wrong "config".
void NarrowTextList(DataStore& data, const std::string& key) {
  auto it = data.find(key);
  if (it == data.end()) return;
  const auto* list = std::any_cast<std::vector<std::any>>(&it->second);
  if (list == nullptr) return;
  std::vector<std::string> texts;
  for (const auto& value : *list) {
    if (const auto* text = std::any_cast<std::string>(&value)) texts.push_back(*text);
  }
  it->second = std::move(texts);
}

}  // namespace

SessionHooks DefaultSessionHooks(std::string logFileName) {
  return {
      .decryptPassword = [](const std::string& stored) { return DecryptPassword(stored); },
      .wizardLog =
          [path = std::move(logFileName)](const std::string& line) { AppendLogLine(path, line); },
  };
}

void InstallSessionHooks(SessionHooks hooks) {
  std::lock_guard lock(Hooks().mutex);
  Hooks().hooks = std::move(hooks);
}

// Returns a copy, so the lock is released before any hook runs and a slow decryption does not hold
// up InstallSessionHooks.
SessionHooks InstalledSessionHooks() {
  std::lock_guard lock(Hooks().mutex);
  return Hooks().hooks;
}

std::optional<DataStore> LoadSession(const std::string& path) {
  return LoadSession(path, InstalledSessionHooks());
}

std::optional<DataStore> LoadSession(const std::string& path, const SessionHooks& hooks) {
  if (!MayLoad(path)) return std::nullopt;
  auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeSession(*bytes, hooks);
}

std::optional<DataStore> DecodeSession(std::string_view bytes, const SessionHooks& hooks) {
  // The depth limit comes before FromJson, which recurses once per level.
  auto object = utils::DecodeJson(bytes);
  if (!object) {
    log::Debug("session: not loaded: {}", object.error().message());
    return std::nullopt;
  }
  if (!object->is_object()) return std::nullopt;
  DataStore data;
  for (const auto& [key, value] : object->items()) data[key] = FromJson(value);
  RestorePassword(data, hooks);
  NarrowConfig(data);
  NarrowTextList(data, "dns_alt_names");
  NarrowTextList(data, "compiler_hosts");
  return data;
}

Result<> SaveSession(DataStore& data, const std::string& workflowName, const std::string& path,
                     const PasswordEncrypter& encrypt) {
  data["workflow"] = workflowName;
  DataStore saved = data;
  // The plain password leaves the copy before encryption is tried, so a failure below cannot carry
  // it into the file. data keeps it for the running wizard.
  saved.erase(kPassword);
  const auto* password = DataAs<std::string>(data, kPassword);
  if (password != nullptr && !password->empty()) {
    if (auto stored = encrypt(*password)) {
      saved[kEncryptedPassword] = std::move(*stored);
    } else {
      WriteToLog("Warning: Failed to encrypt password", data);
    }
  }
  return SaveParams(saved, path);
}

Result<> SaveSession(DataStore& data, const std::string& workflowName, const std::string& path) {
  return SaveSession(data, workflowName, path,
                     [](const std::string& text) { return EncryptPassword(text); });
}

tui::MessageFilter QuitFilter(SessionSource source, std::string path) {
  return [source = std::move(source), path = std::move(path)](tui::Model& model, tui::Msg msg) {
    if (tui::MsgAs<tui::QuitMsg>(msg) == nullptr) return msg;
    SessionView view = source(model);
    if (view.data == nullptr) return msg;
    // The save completes before the quit message is passed on, and a failed one is only logged so
    // that quitting still goes ahead.
    if (auto saved = SaveSession(*view.data, view.workflowName, path); !saved) {
      log::Debug("session: not saved: {}", saved.error().message());
    }
    return msg;
  };
}

}  // namespace ondra::wizard::session
