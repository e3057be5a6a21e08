#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::utils {

// Where the tool finds the inventory, relative to the working directory.
inline constexpr const char* kInventoryPath = ".TProject/inventory.yaml";

// InventoryText is the whole inventory for a primary host: one group,
// kolvex-nodes, whose one target is the host, reached by local transport.
std::string InventoryText(std::string_view host);

// InventorylocalInstallation makes the inventory file exist exactly when the
// parameters' "primary_host" (none when they have none) is this machine: it
// removes an earlier file and writes a new one for a local host. Failures are
// logged; the run goes on.
void InventorylocalInstallation(const std::optional<std::string>& primaryHost);

// createInventoryFile writes the inventory for a host, owner-only (0600)
// from the moment it exists, whole or not at all.
Result<> createInventoryFile(const std::string& host);

// deleteInventoryFile removes the inventory file if there is one; a failure
// is logged at error level and returned.
Result<> deleteInventoryFile();

}  // namespace ondra::utils
