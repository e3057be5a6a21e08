#include "wizard/components/kx/utils/params.h"

#include <cstdio>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/private_file.h"
#include "wizard/components/kx/utils/save_params.h"

namespace ondra::wizard::params {
namespace {

// Adds the value under key when it is a parameter's kind: non-empty text, a
// boolean, or a non-empty list of text. (Built in place: an optional holding
// the variant trips a false "maybe uninitialized" warning in g++ 12.)
void AddParam(ParamMap& params, std::string_view key, const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) {
    if (!text->empty()) params.emplace(key, *text);
  } else if (const auto* flag = std::any_cast<bool>(&value)) {
    params.emplace(key, *flag);
  } else if (const auto* list = std::any_cast<std::vector<std::string>>(&value)) {
    if (!list->empty()) params.emplace(key, *list);
  }
}

nlohmann::json ToJson(const ParamMap& params) {
  auto object = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    object[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
  }
  return object;
}

bool Encodes(const nlohmann::json& value) {
  try {
    (void)value.dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// The encoder's own message quotes the offending byte; the key is enough to
// find the bad answer, and a key name is never secret.
std::string EncodingFailureLine(const nlohmann::json& object) {
  for (const auto& [key, value] : object.items()) {
    if (!Encodes(nlohmann::json(key))) return "error encoding parameters: a key is not valid UTF-8";
    if (!Encodes(value)) {
      return fmt::format("error encoding parameters: the value of \"{}\" is not valid UTF-8", key);
    }
  }
  return "error encoding parameters";
}

void PrintErrorLine(const std::string& message) {
  const std::string line = message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Only a record this run's user wrote counts: a link or someone else's file
// planted under the name must not stand in for the run's own record.
bool OwnRecordExists(const std::string& path) {
  auto file = platform::OpenOwnFile(path, platform::OwnFileAccess::Read);
  if (!file) return false;
  const bool nonEmpty = std::fgetc(*file) != EOF;
  std::fclose(*file);
  return nonEmpty;
}

}  // namespace

ParamMap BuildParamMap(const DataStore& data) {
  ParamMap params;
  for (std::string_view key : kParamKeys) {
    auto it = data.find(std::string(key));
    if (it == data.end()) continue;
    AddParam(params, key, it->second);
  }
  return params;
}

std::string createParamsJSON(ParamMap& params) {
  for (std::string_view key : kRecordOnlyKeys) params.erase(std::string(key));
  const nlohmann::json object = ToJson(params);
  try {
    return object.dump();
  } catch (const nlohmann::json::exception&) {
    PrintErrorLine(EncodingFailureLine(object));
    return {};
  }
}

Result<> saveParamsFile(const ParamMap& params, const std::string& path) {
  if (OwnRecordExists(path)) return {};
  if (auto saved = session::SaveParams(ToJson(params), path); !saved) {
    return FailWrap("error saving parameters file", saved.error());
  }
  return {};
}

DataStore ToDataStore(const ParamMap& params) {
  DataStore data;
  for (const auto& [key, value] : params) {
    data[key] = std::visit([](const auto& v) { return std::any(v); }, value);
  }
  return data;
}

std::string RunFileName(std::string_view run, std::chrono::system_clock::time_point start) {
  return fmt::format("{}_{}.json", run, FileStamp(start));
}

std::string RunRecordPath(RunOutcome outcome, std::string_view runFileName) {
  return fmt::format("data/{}_{}", outcome == RunOutcome::kSucceeded ? "success" : "fail",
                     runFileName);
}

}  // namespace ondra::wizard::params
