#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace ondra {

// A semantic version: MAJOR[.MINOR[.PATCH]][-prerelease][+build], with an
// optional leading "v". Missing minor or patch parts read as 0, so product
// releases such as 2023.8.8 parse as they are.
class SemVer {
 public:
  static Result<SemVer> Parse(std::string_view text);

  std::strong_ordering operator<=>(const SemVer& other) const;
  bool operator==(const SemVer& other) const { return (*this <=> other) == 0; }

  unsigned long long major() const { return major_; }
  unsigned long long minor() const { return minor_; }
  unsigned long long patch() const { return patch_; }
  const std::string& prerelease() const { return prerelease_; }

 private:
  unsigned long long major_ = 0, minor_ = 0, patch_ = 0;
  std::string prerelease_;  // build metadata is dropped: it has no precedence
};

}  // namespace ondra
