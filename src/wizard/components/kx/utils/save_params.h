#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard::session {

// SaveParams writes a map as the parameters-file form (FormatParams) at path:
// the folders before the path's last "/" are made with permission 0700, the
// file is written whole with permission 0600 (a crash leaves the old file or
// the new one, never half of one), and a path naming ".lastsession" is given
// the hidden attribute. Callers may ignore the result: a run goes on without
// its record.
Result<> SaveParams(const DataStore& data, const std::string& path);
Result<> SaveParams(const nlohmann::json& object, const std::string& path);

}  // namespace ondra::wizard::session
