#pragma once

// The alternative DNS names of the primary server: the names its
// certificate must also answer to, one per line, possibly none. It shares
// its title and help page with the primary-server screen it follows. The
// screen is the kit's host-list screen made with Spec().

#include "wizard/utils/hostListScreen.h"

namespace ondra::wizard::screens::altdns {

inline constexpr const char* kIntro =
    "You can add DNS alternative names (DNS alt names) or, if none are required, press CTRL+N "
    "to proceed to the next step.\n\n"
    "Create a line-separated list by pressing ENTER after each DNS alt name you add.\n\n"
    "Enter your DNS alt names:\n";

inline HostListSpec Spec() {
  return {
      .title = "Install - Primary server",
      .listKey = "dns_alt_names",
      .intro = [](const DataStore&) { return std::string(kIntro); },
      .placeholder = "kx.example.com",
      .invalidLinesLead = "\n- The following lines have invalid DNS alt names: ",
      .tooLongLead = "\n- The DNS alt names take {} characters, more than the {} that fit.",
      .addAnotherHint =
          "\nPress ENTER to add another DNS alt name or CTRL+N to proceed to the next step.",
      .helpPage = HelpAsset("primary.md"),
  };
}

}  // namespace ondra::wizard::screens::altdns
