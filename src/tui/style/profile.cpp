#include <atomic>
#include <charconv>

#include "platform/console.h"
#include "platform/environment.h"
#include "tui/style/style.h"

namespace ondra::tui::style {
namespace {

constexpr int kUnknown = -1;
std::atomic<int> profile{kUnknown};
std::atomic<int> darkBackground{kUnknown};

bool IsSet(const char* name) {
  auto value = platform::GetEnv(name);
  return value && !value->empty();
}

Profile DetectProfile() {
  auto term = platform::GetEnv("TERM").value_or("");
  if (IsSet("NO_COLOR") || term == "dumb" || !platform::IsTerminal(platform::Stream::Out)) {
    return Profile::Ascii;
  }
  auto colorTerm = platform::GetEnv("COLORTERM").value_or("");
  if (colorTerm == "truecolor" || colorTerm == "24bit") return Profile::TrueColor;
  if (term.find("256color") != std::string::npos) return Profile::Ansi256;
  return Profile::Ansi;
}

// COLORFGBG is "foreground;background" (sometimes with a middle field); the
// last field is the background's palette number.
bool DetectDarkBackground() {
  auto value = platform::GetEnv("COLORFGBG");
  if (!value || value->empty()) return true;
  auto last = value->substr(value->rfind(';') + 1);
  int background = 0;
  auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), background);
  if (error != std::errc() || end != last.data() + last.size()) return true;
  bool light = background == 7 || (background >= 9 && background <= 15);
  return !light;
}

}  // namespace

Profile ColorProfile() {
  int value = profile.load();
  if (value == kUnknown) {
    value = static_cast<int>(DetectProfile());
    profile.store(value);
  }
  return static_cast<Profile>(value);
}

void SetColorProfile(Profile value) { profile.store(static_cast<int>(value)); }

bool HasDarkBackground() {
  int value = darkBackground.load();
  if (value == kUnknown) {
    value = DetectDarkBackground() ? 1 : 0;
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

const std::string& Color::Resolved() const { return HasDarkBackground() ? dark_ : light_; }

}  // namespace ondra::tui::style
