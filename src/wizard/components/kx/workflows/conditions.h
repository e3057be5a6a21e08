#pragma once

// The conditions under which the workflows' optional steps are shown. Each
// reads the data store exactly as the step needs: a flag counts only when it
// is the boolean true, the node count is decimal text (anything else counts
// as 0), and the try-out goal is looked at first, so a try-out installation
// skips every sizing step whatever else is stored.

#include "wizard/common/data_store.h"

namespace ondra::wizard::workflows {

// The data store holds the answer of the SSH key browser's row.
inline constexpr const char* kBrowseForKey = "Browse directories for the SSH key file.";

bool NotTrial(const DataStore& data);
bool NotTrialWithCompilers(const DataStore& data);         // 2000 nodes or more
bool NotTrialCalculatingCompilers(const DataStore& data);  // "compilerCalculation"
bool NotTrialWithReplica(const DataStore& data);           // disaster recovery
bool NotTrialWithDatabase(const DataStore& data);          // 20000 nodes or more
// Disaster recovery, 20000 nodes or more, and a database server that is not
// the empty text (an absent one counts as named).
bool NotTrialWithDatabaseReplica(const DataStore& data);
bool SshCredentialsRequired(const DataStore& data);
bool BrowsingForKey(const DataStore& data);
bool ConversionRequired(const DataStore& data);
bool NoConversionRequired(const DataStore& data);

// TarrowNotSupported asks the installed tool for its version (it runs the
// tool, so it costs a process start) and holds when that version is outside
// the supported range or cannot be read.
bool TarrowNotSupported(const DataStore& data);

}  // namespace ondra::wizard::workflows
