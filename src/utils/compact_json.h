#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::utils {

// CompactObject removes the insignificant white space of a parameters text
// and keeps everything else as written: keys, their order, duplicates and the
// text of numbers. A text that is not a JSON object, nests too deep or is too
// long (json_input.h) gives an error that says where and why, never what the
// text holds there.
Result<std::string> CompactObject(std::string_view text);

// PlanParams is a parameters text read once for a plan run, in every form
// the run needs, so the text is decoded a single time.
struct PlanParams {
  std::string compact;  // CompactObject's form, for "--params"
  std::string masked;   // MaskParams of the text as given, for the log
  // getJSONValue's reading of "primary_host"; none when absent or null.
  std::optional<std::string> primaryHost;
};

// ReadPlanParams decodes the text once. Errors: those of CompactObject.
Result<PlanParams> ReadPlanParams(std::string_view text);

// CompactJSON is CompactObject for the plan commands: its error is fatal
// ("Error params isnt a JSON: <reason>", the process ends with status 1).
std::string CompactJSON(std::string_view text);

// getJSONValue gives the value of a key of a JSON object text: a string
// without its quotes, any other value in its JSON form. Errors: "invalid
// JSON" (the decoder's error, which never quotes the text, is logged) and
// "JSON value not found" (absent or null).
Result<std::string> getJSONValue(std::string_view text, const std::string& key);

}  // namespace ondra::utils
