/*
 * Keeps the inventory file in step with the primary host: the earlier file is removed first, and a
 * new one is written only when IsLocal accepts the host.
 */
#include "utils/inventory.h"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "utils/is_local.h"
#include "utils/log.h"

namespace ondra::utils {

std::string InventoryText(std::string_view host) {
  return fmt::format(
      "---\ngroups:\n  - name: kolvex-nodes\n    targets:\n      - name: {}\n        config:\n"
      "          transport: local\n",
      host);
}

Result<> createInventoryFile(const std::string& host) {
  return platform::WritePrivateFileAtomically(kInventoryPath, InventoryText(host));
}

Result<> deleteInventoryFile() {
  std::error_code error;
  if (!std::filesystem::exists(kInventoryPath, error)) return {};
  // If the file vanishes after the check above, remove returns false without setting an error,
  // which still counts as success.
  if (std::filesystem::remove(kInventoryPath, error); error) {
    log::Error("error removing inventory file: {}", error.message());
    return FailWrap("error removing inventory file", Error(error.message()));
  }
  return {};
}

void InventorylocalInstallation(const std::optional<std::string>& primaryHost) {
  (void)deleteInventoryFile();
  // Tested after the removal, so a missing or remote host does not keep an earlier run's
  // inventory.
  if (!primaryHost || !IsLocal(*primaryHost)) return;
  log::Debug("Primary host is the same as the current machine's hostname, using local transport");
  if (auto written = createInventoryFile(*primaryHost); !written) {
    log::Error("error writing inventory file: {}", written.error().message());
  }
}

}  // namespace ondra::utils
