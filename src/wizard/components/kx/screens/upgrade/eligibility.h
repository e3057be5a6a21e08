#pragma once

// What the upgrade learns about the installation it finds, and whether this
// program carries a release to upgrade it to. The discovery screen decides
// with it; the cannot-upgrade screen shows its record.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "utils/plan_output.h"
#include "wizard/components/kx/screens/version/releases.h"

namespace ondra::wizard::screens::upgrade {

// details is the discovery's result record: the "value" of the
// installer::get_infra_summary result, kept whole under
// "installation_details". Its JSON keys are the plan's own ("kx_version",
// "primary_host", "replica_host", "compilers", "primary_postgresql_host",
// "replica_postgresql_host", "convert_required").
using details = utils::InfraSummary;

enum class Eligibility { CannotUpgrade, GoOn };

// CheckEligibility tells whether a release of the list is newer than the
// installed one. An empty installed release makes every release newer; an
// empty list leaves nothing to upgrade to. A text that is not a semantic
// version is logged at error level and is never a way up: no release is
// newer than an unreadable installed release, and an unreadable release
// name is newer than nothing.
Eligibility CheckEligibility(std::string_view installed,
                             const std::vector<version::Release>& releases);

// The record in its JSON form, for the session file.
nlohmann::json DetailsToJson(const details& record);

// Lets the session file keep the record with the other answers; called
// whenever a screen that stores it is made, registering once.
void RegisterDetailsEncoder();

}  // namespace ondra::wizard::screens::upgrade
