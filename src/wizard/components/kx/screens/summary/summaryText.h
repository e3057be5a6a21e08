#pragma once

// The text of the review screen: the answers of the installation or the
// upgrade workflow, one line each, for the user to check before the run.

#include <string>

#include "wizard/common/data_numbers.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard::screens::summary {

// setInstallSummary gives the installation's lines. A line shows only when
// its answer is there and the plan includes that part: compilers from
// kCompilerNodes managed nodes, the database server from kDatabaseNodes, the
// replicas only with disaster recovery.
std::string setInstallSummary(const DataStore& data);

// setUpgradeSummary gives the upgrade's lines: the releases, then the hosts
// the discovery found.
std::string setUpgradeSummary(const DataStore& data);

}  // namespace ondra::wizard::screens::summary
