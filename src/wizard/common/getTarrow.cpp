#include "wizard/common/getTarrow.h"

// Placeholder until the downloader lands: every download fails, nothing is
// installed.
namespace ondra::wizard::getTarrow {

void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions) {
  fractions->Send(kDownloadFailed);
  fractions->Close();
}

void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output) {
  fractions->Send(kInstallFinished);
  fractions->Close();
  output->Close();
}

}  // namespace ondra::wizard::getTarrow
