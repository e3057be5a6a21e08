#pragma once

// How a parametrised case is shown in the test runner's list and in a
// failure: by its name, or by a short, escaped form of its text. Without a
// printer GoogleTest dumps the case's raw bytes, addresses included, so the
// listed names would change from build to build.

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace ondra::testing {

// CaseText gives text quoted and escaped, cut to about 40 characters with
// its full length noted when it is longer.
inline std::string CaseText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown = ::testing::PrintToString(std::string(text.substr(0, kShown)));
  if (text.size() > kShown) shown += "… (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace ondra::testing
