#include "wizard/common/getTarrow.h"

#include <thread>

// Placeholder until the downloader lands: every download fails, nothing is
// installed.
namespace ondra::wizard::getTarrow {

void StartTarrowDownload(std::shared_ptr<Channel<double>> fractions) {
  std::thread([fractions] {
    fractions->Send(kDownloadFailed);
    fractions->Close();
  }).detach();
}

void StartInstallTarrow(std::shared_ptr<Channel<double>> fractions,
                        std::shared_ptr<Channel<std::string>> output) {
  std::thread([fractions, output] {
    fractions->Send(kInstallFinished);
    fractions->Close();
    output->Close();
  }).detach();
}

}  // namespace ondra::wizard::getTarrow
