#pragma once

// The database server: its fully qualified host name, saved as
// "primary_postgresql_host". Shown from 20,000 nodes.
// The screen is the kit's host-name screen made with these.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::database {

inline constexpr HostNameTexts kTexts = {
    .title = "Install - Database",
    .prompt = "Enter the hostname for your database server:\n",
    .placeholder = "kx-db.example.com",
    .helpAsset = "database.md",
    .answerKey = "primary_postgresql_host",
};

}  // namespace ondra::wizard::screens::database
