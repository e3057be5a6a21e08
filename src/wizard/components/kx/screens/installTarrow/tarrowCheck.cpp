#include "wizard/components/kx/screens/installTarrow/tarrowCheck.h"

#include "utils/check_dependencies.h"
#include "wizard/utils/runScreen/runLog.h"

namespace ondra::wizard::screens::installTarrow {

namespace {

// A version is a few characters; more is some other output, kept to a line.
constexpr std::size_t kLongestShown = 40;

}  // namespace

TarrowFound CheckInstalledTarrow() {
  TarrowFound found;
  found.version = utils::GetTarrowVersion();
  found.supported = utils::IsTarrowVersionSupported(found.version);
  return found;
}

std::string ShownVersion(const std::string& version) {
  std::string shown = runkit::DisplayLine(version);
  if (shown.size() <= kLongestShown) return shown;
  std::size_t cut = kLongestShown;
  // Cut on a character boundary: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "...";
}

}  // namespace ondra::wizard::screens::installTarrow
