/*
 * Reads the environment into a plain struct, then derives the colour profile and the background's
 * darkness from that struct alone. The two decision functions touch no global state, so any
 * environment can be passed to them by hand.
 */
#include "tui/style/detect.h"

#include <charconv>

#include "platform/console.h"
#include "platform/environment.h"

namespace ondra::tui::style::detail {

TerminalEnvironment ReadTerminalEnvironment() {
  TerminalEnvironment environment;
  environment.term = platform::GetEnv("TERM");
  environment.colorTerm = platform::GetEnv("COLORTERM");
  environment.noColor = platform::GetEnv("NO_COLOR");
  environment.colorFgBg = platform::GetEnv("COLORFGBG");
  environment.outputIsTerminal = platform::IsTerminal(platform::Stream::Out);
  return environment;
}

Profile ProfileFor(const TerminalEnvironment& environment) {
  std::string term = environment.term.value_or("");
  // NO_COLOR counts only when it is set to something; an empty value leaves colour on.
  bool noColor = environment.noColor && !environment.noColor->empty();
  // Tested before COLORTERM, so that output to a pipe gets no colour even when the terminal claims
  // truecolor.
  if (noColor || term == "dumb" || !environment.outputIsTerminal) return Profile::Ascii;
  std::string colorTerm = environment.colorTerm.value_or("");
  if (colorTerm == "truecolor" || colorTerm == "24bit") return Profile::TrueColor;
  if (term.find("256color") != std::string::npos) return Profile::Ansi256;
  return Profile::Ansi;
}

// COLORFGBG is "foreground;background" (sometimes with a middle field); the
// last field is the background's palette number. Dark when it cannot be told.
bool DarkBackgroundFor(const TerminalEnvironment& environment) {
  if (!environment.colorFgBg || environment.colorFgBg->empty()) return true;
  const std::string& value = *environment.colorFgBg;
  // Without a ';' rfind returns npos, and npos + 1 wraps to 0, so the whole value is taken.
  std::string last = value.substr(value.rfind(';') + 1);
  int background = 0;
  auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), background);
  if (error != std::errc() || end != last.data() + last.size()) return true;
  // 8 is dark grey, so it is left out of the light range.
  bool light = background == 7 || (background >= 9 && background <= 15);
  return !light;
}

}  // namespace ondra::tui::style::detail
