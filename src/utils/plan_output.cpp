/*
 * Decodes one line of JSON into a LogJSON record, and formats output lines for a log. The small
 * readers check types and throw WrongType at the first mismatch; ReadRecords turns that into a
 * failed Result, and FromPlanOutput accepts the list only when it holds one record. Masking works
 * on the decoded fields. The log line functions stand apart and decode nothing.
 */
#include "utils/plan_output.h"

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "utils/clean_string.h"
#include "utils/json_input.h"
#include "utils/secret_mask.h"

namespace ondra::utils {
namespace {

using nlohmann::json;

// A decoding failure inside the record; caught at the top and reported as a
// value, never leaving this file.
struct WrongType {
  std::string message;
};

// A missing key and a null both leave the target untouched, so the default of the struct stands.
// The message names the key but not the value found, which keeps content of the line out of
// errors. ReadBool and ReadTexts follow the same rules.
void ReadText(const json& object, const char* key, std::string& into) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  if (!found->is_string()) throw WrongType{fmt::format("\"{}\" is not a text", key)};
  into = found->get<std::string>();
}

void ReadBool(const json& object, const char* key, bool& into) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  if (!found->is_boolean()) throw WrongType{fmt::format("\"{}\" is not a boolean", key)};
  into = found->get<bool>();
}

void ReadTexts(const json& object, const char* key, std::vector<std::string>& into) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  if (!found->is_array()) throw WrongType{fmt::format("\"{}\" is not a list", key)};
  for (const auto& item : *found) {
    // A null item is an error, although a null in place of the whole list is not.
    if (!item.is_string())
      throw WrongType{fmt::format("\"{}\" holds an item that is not a text", key)};
    into.push_back(item.get<std::string>());
  }
}

void RequireObject(const json& value, const char* what) {
  if (!value.is_object()) throw WrongType{fmt::format("{} is not an object", what)};
}

InfraSummary ReadSummary(const json& value) {
  InfraSummary summary;
  if (value.is_null()) return summary;
  RequireObject(value, "\"value\"");
  ReadText(value, "kx_version", summary.kx_version);
  ReadText(value, "primary_host", summary.primary_host);
  ReadText(value, "replica_host", summary.replica_host);
  ReadTexts(value, "compilers", summary.compilers);
  ReadText(value, "primary_postgresql_host", summary.primary_postgresql_host);
  ReadText(value, "replica_postgresql_host", summary.replica_postgresql_host);
  ReadBool(value, "convert_required", summary.convert_required);
  return summary;
}

LogJSON ReadRecord(const json& record) {
  LogJSON result;
  // A null record reads as one with all defaults, so the line [null] still decodes to a single,
  // empty result.
  if (record.is_null()) return result;
  RequireObject(record, "a result");
  ReadText(record, "target", result.target);
  ReadText(record, "action", result.action);
  ReadText(record, "object", result.object);
  ReadText(record, "status", result.status);
  if (auto value = record.find("value"); value != record.end()) result.value = ReadSummary(*value);
  return result;
}

Result<std::vector<LogJSON>> ReadRecords(std::string_view line) {
  auto decoded = DecodeJson(line);
  if (!decoded) return Fail(decoded.error());
  // Only WrongType is caught: each get in the readers follows a check of the type, so the library
  // has no type error of its own to throw.
  try {
    if (!decoded->is_array()) throw WrongType{"the output is not a list"};
    std::vector<LogJSON> records;
    for (const auto& record : *decoded) records.push_back(ReadRecord(record));
    return records;
  } catch (const WrongType& error) {
    return Fail(error.message);
  }
}

void Mask(std::string& text, const std::vector<std::string>& secrets) {
  text = MaskKnownSecrets(text, secrets);
}

void MaskRecord(LogJSON& record, const std::vector<std::string>& secrets) {
  // The text fields are listed by hand here and below. A text field added to LogJSON or
  // InfraSummary needs a place in these lists, or it stays unmasked.
  for (std::string* text : {&record.target, &record.action, &record.object, &record.status}) {
    Mask(*text, secrets);
  }
  InfraSummary& value = record.value;
  for (std::string* text : {&value.kx_version, &value.primary_host, &value.replica_host,
                            &value.primary_postgresql_host, &value.replica_postgresql_host}) {
    Mask(*text, secrets);
  }
  for (std::string& compiler : value.compilers) Mask(compiler, secrets);
}

}  // namespace

Result<LogJSON> FromPlanOutput(std::string_view line, const std::vector<std::string>& secrets) {
  auto record = FromPlanOutput(line);
  if (record) MaskRecord(*record, secrets);
  return record;
}

Result<LogJSON> FromPlanOutput(std::string_view line) {
  auto records = ReadRecords(line);
  if (!records) return FailWrap("error unmarshalling plan output JSON", records.error());
  // An empty list fails here just as a list of two does, which also makes front() valid below.
  if (records->size() != 1) return Fail("expected get infra summary to return a single object");
  return std::move(records->front());
}

std::string PlanLogLine(std::string_view line) {
  std::string out;
  AppendPlanLogLine(out, Rfc3339Now(), line);
  return out;
}

// Appends without clearing the buffer, so a caller can gather several lines in it before writing.
void AppendPlanLogLine(std::string& out, std::string_view time, std::string_view line) {
  // The time holds no escape or control character, so cleaning it with the
  // line or apart gives the same text.
  out += time;
  out += ' ';
  AppendCleanString(out, line);
  out += '\n';
}

}  // namespace ondra::utils
