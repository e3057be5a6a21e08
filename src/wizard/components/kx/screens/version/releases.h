#pragma once

// The product releases Ondra offers, carried inside the program. The release
// screen lists them; the upgrade eligibility check reads the same list.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace ondra::wizard::screens::version {

struct Release {
  std::string name;         // the release number, "2025.8.0"
  std::string releaseDate;  // "January 2026"
  std::string label;        // "latest", "long-term support", or empty
};

// DecodeReleases reads a JSON array of records with the text keys "name",
// "release_date" and "label". A name is required; a missing date or label
// reads as empty; an empty list is an error. Errors name the record by its
// position, never its text.
Result<std::vector<Release>> DecodeReleases(std::string_view text);

// FallbackReleases is the list offered when the embedded one is missing.
std::vector<Release> FallbackReleases();

// IsNewerRelease tells whether release is newer than the installed one, by
// semantic version (2023.8.10 is newer than 2023.8.9; a pre-release is
// older than its release). An empty installed release is older than every
// release that reads as a version; an installed release that does not read
// is newer than none (there is no telling an upgrade from a downgrade); a
// release name that does not read is never newer. Nothing is logged.
bool IsNewerRelease(std::string_view installed, std::string_view release);

// UnreadableInstalled is why no release can be chosen over an installed
// release that is not empty and does not read as a version, naming it as
// read (without control characters, cut to a short line); empty when the
// installed release reads or is empty.
std::string UnreadableInstalled(std::string_view installed);

// LoadReleases decodes the embedded "versions.json", in its order; the
// fallback list when the program carries none. A list that does not decode
// is an error (a fault of the build, not of the user's input).
Result<std::vector<Release>> LoadReleases();

}  // namespace ondra::wizard::screens::version
