/*
 * Converts between the type-erased values of the data store and JSON. ToJson tries the scalar
 * types, then the known lists and maps, then a ready json value, and last the mutex-guarded
 * registry of encoders; containers of std::any call back into it for each element. An empty
 * optional travels up as the sign of an unencodable value until StoreToJson drops that key.
 * FromJson goes the other way but yields fewer types, so a reloaded store can hold other C++ types
 * than the one that was saved.
 */
#include "wizard/components/kx/utils/session_json.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "utils/log.h"

namespace ondra::wizard::session {
namespace {

using Encoder = std::function<nlohmann::json(const std::any&)>;

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::type_index, Encoder> encoders;
};

Registry& Encoders() {
  static Registry registry;
  return registry;
}

// Hands out a copy so that the encoder runs after the lock is released. An encoder that calls
// ToJson on another registered type would otherwise lock the same non-recursive mutex twice.
std::optional<Encoder> RegisteredEncoder(std::type_index type) {
  auto& registry = Encoders();
  std::lock_guard lock(registry.mutex);
  auto it = registry.encoders.find(type);
  if (it == registry.encoders.end()) return std::nullopt;
  return it->second;
}

// A double read back from a file that is a whole number is written as one, so
// that loading and saving a session leaves "totalSteps": 7 as it was.
std::optional<nlohmann::json> FromDouble(double number) {
  // JSON has no form for NaN or infinity, so such a number counts as unencodable.
  if (!std::isfinite(number)) return std::nullopt;
  constexpr double kExact = 9007199254740992.0;  // 2^53
  // 7.0 passes and is written as 7, while 2.5 keeps its fraction. From 2^53 on a double no longer
  // holds every whole number, so larger values stay in floating form.
  if (number == std::trunc(number) && std::fabs(number) < kExact) {
    return nlohmann::json(static_cast<std::int64_t>(number));
  }
  return nlohmann::json(number);
}

// any_cast matches the exact stored type and converts nothing: an int is not found as a long, so
// each type needs its own test. A mismatch gives null.
template <typename T>
const T* As(const std::any& value) {
  return std::any_cast<T>(&value);
}

std::optional<nlohmann::json> FromList(const std::vector<std::any>& list) {
  auto array = nlohmann::json::array();
  for (const auto& item : list) {
    auto encoded = ToJson(item);
    // One unencodable element gives up the whole list, since leaving it out would shift the later
    // ones to other positions.
    if (!encoded) return std::nullopt;
    array.push_back(std::move(*encoded));
  }
  return array;
}

std::optional<nlohmann::json> FromObject(const std::map<std::string, std::any>& map) {
  auto object = nlohmann::json::object();
  for (const auto& [key, item] : map) {
    auto encoded = ToJson(item);
    if (!encoded) return std::nullopt;
    object[key] = std::move(*encoded);
  }
  return object;
}

std::optional<nlohmann::json> FromScalar(const std::any& value) {
  if (auto* v = As<bool>(value)) return nlohmann::json(*v);
  if (auto* v = As<int>(value)) return nlohmann::json(*v);
  if (auto* v = As<long>(value)) return nlohmann::json(*v);
  if (auto* v = As<long long>(value)) return nlohmann::json(*v);
  if (auto* v = As<unsigned>(value)) return nlohmann::json(*v);
  if (auto* v = As<unsigned long>(value)) return nlohmann::json(*v);
  if (auto* v = As<double>(value)) return FromDouble(*v);
  if (auto* v = As<float>(value)) return FromDouble(*v);
  if (auto* v = As<std::string>(value)) return nlohmann::json(*v);
  // A null pointer becomes JSON null, because building a text from it would read through the
  // pointer.
  if (auto* v = As<const char*>(value)) return *v ? nlohmann::json(*v) : nlohmann::json();
  return std::nullopt;
}

}  // namespace

void RegisterJsonEncoder(std::type_index type, Encoder encoder) {
  auto& registry = Encoders();
  std::lock_guard lock(registry.mutex);
  registry.encoders[type] = std::move(encoder);
}

std::optional<nlohmann::json> ToJson(const std::any& value) {
  if (!value.has_value()) return nlohmann::json();
  if (auto scalar = FromScalar(value)) return scalar;
  if (auto* v = As<std::vector<std::string>>(value)) return nlohmann::json(*v);
  if (auto* v = As<std::vector<std::any>>(value)) return FromList(*v);
  if (auto* v = As<std::map<std::string, std::string>>(value)) return nlohmann::json(*v);
  if (auto* v = As<std::map<std::string, std::any>>(value)) return FromObject(*v);
  if (auto* v = As<nlohmann::json>(value)) return *v;
  // The registry is asked last, so an encoder registered for std::string, say, is not reached.
  if (auto encoder = RegisteredEncoder(value.type())) return (*encoder)(value);
  return std::nullopt;
}

nlohmann::json StoreToJson(const DataStore& data) {
  auto object = nlohmann::json::object();
  for (const auto& [key, value] : data) {
    if (auto encoded = ToJson(value)) {
      object[key] = std::move(*encoded);
    } else {
      log::Debug("session: left out \"{}\": no JSON form for its type", key);
    }
  }
  return object;
}

std::any FromJson(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return value.get<double>();
    case nlohmann::json::value_t::array: {
      std::vector<std::any> list;
      for (const auto& item : value) list.push_back(FromJson(item));
      return list;
    }
    case nlohmann::json::value_t::object: {
      std::map<std::string, std::any> object;
      for (const auto& [key, item] : value.items()) object[key] = FromJson(item);
      return object;
    }
    default:
      return std::any();
  }
}

std::string FormatParams(const nlohmann::json& object) {
  return object.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ondra::wizard::session
