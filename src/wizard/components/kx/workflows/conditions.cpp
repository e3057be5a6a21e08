/*
 * Decides whether an optional step applies, from the data store in all cases but the tarrow check.
 * The sizing conditions start with NotTrial, so a missing "is_trial" counts as not a trial and
 * leaves the other tests to decide. No result is kept here, so each call sees the answers as they
 * stand.
 */
#include "wizard/components/kx/workflows/conditions.h"

#include <string>

#include "utils/check_dependencies.h"
#include "wizard/common/data_numbers.h"

namespace ondra::wizard::workflows {

bool NotTrial(const DataStore& data) { return !DataIsTrue(data, "is_trial"); }

bool NotTrialWithCompilers(const DataStore& data) {
  return NotTrial(data) && ManagedNodeCount(data) >= kCompilerNodes;
}

bool NotTrialCalculatingCompilers(const DataStore& data) {
  return NotTrial(data) && DataIsTrue(data, "compilerCalculation");
}

bool NotTrialWithReplica(const DataStore& data) {
  return NotTrial(data) && DataIsTrue(data, "disaster_recovery_enabled");
}

bool NotTrialWithDatabase(const DataStore& data) {
  return NotTrial(data) && ManagedNodeCount(data) >= kDatabaseNodes;
}

bool NotTrialWithDatabaseReplica(const DataStore& data) {
  if (!NotTrialWithReplica(data)) return false;
  const auto* database = DataAs<std::string>(data, "primary_postgresql_host");
  // An absent host gives true, "db1" gives true and "" gives false, so an explicitly empty answer
  // rules the step out at any node count.
  const bool named = database == nullptr || !database->empty();
  return named && ManagedNodeCount(data) >= kDatabaseNodes;
}

bool SshCredentialsRequired(const DataStore& data) {
  return DataIsTrue(data, "sshCredentialsRequired");
}

bool BrowsingForKey(const DataStore& data) {
  const auto* kind = DataAs<std::string>(data, "sshCredType");
  return SshCredentialsRequired(data) && kind != nullptr && *kind == kBrowseForKey;
}

bool ConversionRequired(const DataStore& data) { return DataIsTrue(data, "convert_required"); }

bool NoConversionRequired(const DataStore& data) { return !ConversionRequired(data); }

// The store plays no part; the parameter keeps the signature that lets this be passed as a step's
// condition like the others.
bool TarrowNotSupported(const DataStore&) {
  return !utils::TarrowVersionInRange(utils::GetTarrowVersion());
}

}  // namespace ondra::wizard::workflows
