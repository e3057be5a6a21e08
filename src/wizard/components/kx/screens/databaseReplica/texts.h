#pragma once

// The database server replica: its fully qualified host name, saved as
// "replica_postgresql_host". Shown with a database server and disaster recovery.
// The screen is the kit's host-name screen made with these.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::databaseReplica {

inline constexpr HostNameTexts kTexts = {
    .title = "Install - Database",
    .prompt = "Enter the hostname of your database server replica:\n",
    .placeholder = "kx-db-replica.example.com",
    .helpAsset = "databaseReplica.md",
    .answerKey = "replica_postgresql_host",
};

}  // namespace ondra::wizard::screens::databaseReplica
