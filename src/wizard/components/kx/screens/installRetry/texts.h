#pragma once

// The retry screen's own words, for an installation and for an upgrade.

namespace ondra::wizard::screens::installRetry {

struct Texts {
  const char* title;
  const char* intro;
  const char* question;
  const char* startAfresh;
  const char* keepAnswers;
  const char* workflow;
};

inline constexpr Texts kInstallTexts = {
    "Retry installation",
    "You have chosen to retry installation.\n\n",
    "Do you want to clear the installation setup details you entered and start again?\n\n",
    "Yes, I want to start a new install setup.",
    "No, I want to review my existing setup details and retry installation.",
    "kxInstall",
};

inline constexpr Texts kUpgradeTexts = {
    "Retry upgrade",
    "You have chosen to retry upgrading.\n\n",
    "Do you want to clear the upgrade setup details you entered and start again?\n\n",
    "Yes, I want to start a new upgrade setup.",
    "No, I want to review my existing setup details and retry the upgrade.",
    "kxUpgrade",
};

// The step a kept-answers retry starts again at: the release screen.
inline constexpr const char* kRetryStep = "version";

}  // namespace ondra::wizard::screens::installRetry
