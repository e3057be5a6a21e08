#pragma once

// The installed Tarrow's version check, as the three Tarrow screens use it.
// It starts a process, so the screens run it inside a command, never on the
// UI loop; tests hand the screens a check of their own.

#include <functional>
#include <string>

namespace ondra::wizard::screens::installTarrow {

struct TarrowFound {
  std::string version;  // as "tarrow --version" gave it; empty when the tool did not run
  bool supported = false;
};

using VersionCheck = std::function<TarrowFound()>;

// CheckInstalledTarrow asks the tool on the search path for its version
// and checks it against the supported range (logging why one is refused).
TarrowFound CheckInstalledTarrow();

// ShownVersion is the version as it may go on screen: the tool's output
// cleaned of anything that could drive the terminal, and cut short.
std::string ShownVersion(const std::string& version);

}  // namespace ondra::wizard::screens::installTarrow
