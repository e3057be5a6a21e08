/*
 * Holds the process-wide colour profile and background darkness, each detected on first use and
 * then cached in an atomic. A setter called beforehand makes detection unnecessary.
 */
#include <atomic>

#include "tui/style/detect.h"
#include "tui/style/style.h"

namespace ondra::tui::style {
namespace {

// Lies outside both the Profile values and the 0 or 1 of darkBackground.
constexpr int kUnknown = -1;
std::atomic<int> profile{kUnknown};
std::atomic<int> darkBackground{kUnknown};

}  // namespace

Profile ColorProfile() {
  int value = profile.load();
  if (value == kUnknown) {
    value = static_cast<int>(detail::ProfileFor(detail::ReadTerminalEnvironment()));
    profile.store(value);
  }
  return static_cast<Profile>(value);
}

void SetColorProfile(Profile value) { profile.store(static_cast<int>(value)); }

bool HasDarkBackground() {
  int value = darkBackground.load();
  if (value == kUnknown) {
    value = detail::DarkBackgroundFor(detail::ReadTerminalEnvironment()) ? 1 : 0;
    darkBackground.store(value);
  }
  return value == 1;
}

void SetDarkBackground(bool dark) { darkBackground.store(dark ? 1 : 0); }

Color Color::Adaptive(std::string light, std::string dark) {
  Color color;
  color.light_ = std::move(light);
  color.dark_ = std::move(dark);
  return color;
}

// The choice is made on each call, so SetDarkBackground also affects colours built earlier. The
// reference points into this Color and must not outlive it.
const std::string& Color::Resolved() const { return HasDarkBackground() ? dark_ : light_; }

}  // namespace ondra::tui::style
