#include "platform/windows_command_line.h"

#include <string_view>

#include <fmt/format.h>

namespace ondra::platform {
namespace {

// The longest line cmd.exe reads; a longer one it would cut or refuse.
constexpr std::size_t kCmdLineLimit = 8191;

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An argument of a batch file is left bare only when every character of it
// means nothing to cmd nor to the C runtime; any other one is quoted, so a
// character whose meaning was overlooked is still inside quotes.
bool NeedsBatchQuotes(const std::string& argument) {
  if (argument.empty() || argument.back() == '\\') return true;
  constexpr std::string_view kPlain = "#$+-./:@\\_";
  for (char c : argument) {
    if (!IsAsciiAlphanumeric(c) && kPlain.find(c) == std::string_view::npos) return true;
  }
  return false;
}

// BatchArgument quotes for both readers at once. Inside double quotes cmd
// takes & | < > ( ) ^ as they are; a double quote in the argument is written
// as two, which keeps cmd inside its quotes however often the text is read
// again (a script's %* is) and which the C runtime reads as one literal
// quote; the backslashes before a quote are doubled for the C runtime. cmd
// expands %name% even inside quotes: each % is written as
// "%%cd:~,%", where cmd reads a % and then an empty substring of the
// current folder, so no name ever forms between two of them. Delayed
// expansion is off, so ! is nothing to cmd.
std::string BatchArgument(const std::string& argument) {
  const bool quoted = NeedsBatchQuotes(argument);
  std::string text;
  if (quoted) text += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      text += c;
      continue;
    }
    if (c == '"') {
      text.append(backslashes, '\\');
      text += '"';
    } else if (c == '%') {
      text += "%%cd:~,";
    }
    backslashes = 0;
    text += c;
  }
  if (quoted) {
    text.append(backslashes, '\\');
    text += '"';
  }
  return text;
}

// The length of UTF-8 text in UTF-16 units, the units cmd counts.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // each character begins once
    if (c >= 0xF0) ++units;           // and one beyond the first plane takes two
  }
  return units;
}

Result<std::string> BatchCommandLine(const std::string& script,
                                     const std::vector<std::string>& args) {
  // A quote would end cmd's quoting of the path, and a % in it would
  // expand; a folder name's final backslash cannot be written before a
  // closing quote. None of these a script's real path has.
  if (script.find_first_of(std::string_view("\"%\r\n\0", 5)) != std::string::npos ||
      script.ends_with('\\')) {
    return Fail(fmt::format("cannot run the batch file {}: cmd.exe cannot quote its path", script));
  }
  // "/s /c" then a quote before and after the rest: cmd drops exactly
  // those two and runs what lies between.
  std::string line = "cmd.exe /d /e:ON /v:OFF /s /c \"\"" + script + "\"";
  for (const auto& arg : args) {
    if (arg.find_first_of("\r\n") != std::string::npos) {
      return Fail(fmt::format(
          "cannot pass an argument holding a line break to the batch file {}: cmd.exe would end "
          "the command there",
          script));
    }
    line += ' ';
    line += BatchArgument(arg);
  }
  line += '"';
  if (Utf16Length(line) > kCmdLineLimit) {
    return Fail(fmt::format(
        "cannot run the batch file {}: its command line would be longer than the {} characters "
        "cmd.exe reads",
        script, kCmdLineLimit));
  }
  return line;
}

}  // namespace

std::string QuoteWindowsArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Each backslash before a quote is doubled, and the quote escaped.
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Backslashes before the closing quote would escape it: doubled.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string WindowsCommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteWindowsArgument(program);
  for (const auto& arg : args) {
    line += ' ';
    line += QuoteWindowsArgument(arg);
  }
  return line;
}

bool IsBatchFile(const std::string& program) {
  std::string_view name = program;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  if (name.size() < 4) return false;
  std::string extension(name.substr(name.size() - 4));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".bat" || extension == ".cmd";
}

Result<WindowsLaunch> LaunchFor(const std::string& program, const std::vector<std::string>& args,
                                const std::string& systemFolder) {
  for (const auto& arg : args) {
    if (arg.find('\0') != std::string::npos) {
      return Fail(fmt::format("cannot pass an argument holding a NUL character to {}", program));
    }
  }
  if (!IsBatchFile(program)) return WindowsLaunch{program, WindowsCommandLine(program, args)};
  auto line = BatchCommandLine(program, args);
  if (!line) return Fail(line.error());
  return WindowsLaunch{systemFolder + "\\cmd.exe", std::move(*line)};
}

}  // namespace ondra::platform
