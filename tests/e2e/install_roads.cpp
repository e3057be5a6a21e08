/*
 * Builds the steps of an installation walk as Visit values, each pairing the texts of a screen
 * with the keys that leave it, and chains them into one road in the order the screens appear.
 */
#include "e2e/install_roads.h"

namespace ondra::e2e::roads {

Visit WelcomeInstall() { return {"Welcome to Ostrand Installation Manager", 0, "", {"enter"}}; }

Visit Primary(const std::string& host) {
  return {
      "Install - Primary server", 56, "hostname for your primary server", {"=" + host, "enter"}};
}

Visit NoAltNames() { return {"Install - Primary server", 61, "DNS alt names", {"ctrl+n"}}; }

Visit Review(const std::string& marker) {
  return {"Install - Review and install", 89, marker, {"enter"}};
}

Visit Success() {
  return {"Install - Review and install", 0, "You successfully installed Kolvex!", {}};
}

// The two entries with "down" move one choice on before confirming, which gives the direct
// download and no SSH credentials. The road ends with enter on the review; Success is not part of
// it, so a caller must add that itself.
std::vector<Visit> TrialRoad() {
  return {
      WelcomeInstall(),
      {"Install - Installation type", 6, "What is your goal", {"enter"}},
      {"Install - Trial installation requirements", 33, "Press ENTER to begin", {"enter"}},
      {"Install - Version", 39, "[*] 2025.8.0", {"enter"}},
      {"Install - Installation method", 44, "air-gapped install.", {"down", "enter"}},
      {"Install - SSH credentials", 50, "Is SSH authentication", {"down", "enter"}},
      Primary("kx.example.com"),
      NoAltNames(),
      Review("Primary server: kx.example.com"),
  };
}

}  // namespace ondra::e2e::roads
