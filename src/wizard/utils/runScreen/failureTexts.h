#pragma once

// A failure page's own words, as each failure screen's texts.h lists them.

#include <string_view>

namespace ondra::wizard::runkit {

struct FailureTexts {
  std::string_view title{};     // after the page's title lead, if any
  std::string_view headline{};  // over the log
  std::string_view details{};   // under the log: what to do
  // Where the files are: "{}" stands for the path. Without a line, or
  // without a path for it, the page names nothing for that file.
  std::string_view logLine{};
  std::string_view paramsLine{};
};

}  // namespace ondra::wizard::runkit
