#pragma once

#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::cmd {

// The run actions of the plan commands: each takes the positional arguments
// (the parameters file first) and runs its plan.
Result<> Install(const std::vector<std::string>& args);
Result<> Upgrade(const std::vector<std::string>& args);
Result<> Convert(const std::vector<std::string>& args);
Result<> Backup(const std::vector<std::string>& args);
Result<> Restore(const std::vector<std::string>& args);

}  // namespace ondra::cmd
