#pragma once

// The data store as JSON and back: the session file and the parameters files
// hold the answers in this form.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "wizard/common/data_store.h"

namespace ondra::wizard::session {

// ToJson encodes one value: bool, the integer types, double, std::string,
// lists (std::vector of std::string or std::any), maps from text (to text or
// to std::any), nlohmann::json itself, and any type a screen registered.
// Null for a value it cannot encode.
std::optional<nlohmann::json> ToJson(const std::any& value);

// RegisterJsonEncoder lets a screen's own record be saved with the answers.
// Call it at start-up, before the wizard runs.
void RegisterJsonEncoder(std::type_index type,
                         std::function<nlohmann::json(const std::any&)> encoder);
template <typename T>
void RegisterJsonEncoder(std::function<nlohmann::json(const T&)> encoder) {
  RegisterJsonEncoder(typeid(T), [encoder](const std::any& value) {
    return encoder(std::any_cast<const T&>(value));
  });
}

// StoreToJson encodes every key whose value ToJson can encode; the others are
// left out (and logged at debug level) rather than costing the whole file.
nlohmann::json StoreToJson(const DataStore& data);

// FromJson decodes as a generic reader does: numbers as double, lists as
// std::vector<std::any>, objects as std::map<std::string, std::any>, null as
// an empty std::any.
std::any FromJson(const nlohmann::json& value);

// FormatParams is the file form: keys in byte order, each key and each list
// element on its own line, one tab per level, no line end after the last
// brace. Invalid UTF-8 in texts is replaced, never fatal.
std::string FormatParams(const nlohmann::json& object);

}  // namespace ondra::wizard::session
