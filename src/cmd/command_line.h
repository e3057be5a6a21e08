#pragma once

#include <string>
#include <vector>

#include <tl/expected.hpp>

namespace ondra::cmd {

// A flag as the user may write it: --name, and -c when it has a shorthand.
// A flag that takes no value is a switch: it may be given "=true" or "=false".
struct FlagShape {
  char shorthand = 0;  // 0: none
  std::string name;    // without the dashes
  bool takesValue = false;
  // Set, it is answered without running the command (help, version), so the
  // command's argument count is not checked.
  bool answers = false;
};

// How many positional arguments a command accepts; maxArgs -1 means any.
struct ArgCount {
  int minArgs = 0;
  int maxArgs = -1;
};

struct SubcommandShape {
  std::string name;
  ArgCount args;
  std::vector<FlagShape> flags{};  // its own, known only after its name
};

struct CommandLineError {
  std::string message;
  bool atRoot = false;  // the mistake is the root command's, not a subcommand's
};

struct CheckedCommandLine {
  // The flags and the subcommand in a form the parser cannot misread: each
  // flag value attached as --name=value (an empty one as --name and ""),
  // each switch once as --name where it was last set (and left out when it
  // ends false). No positional argument and no "--": a parser may take a
  // word after "--" for a subcommand.
  std::vector<std::string> args;
  std::string subcommand;                // empty: the root
  std::vector<std::string> positionals;  // the chosen command's
};

// CheckCommandLine reads args the way Go-style command sets do and reports
// the first mistake, in their wording ("unknown flag: --x", "unknown
// shorthand flag: 'x' in -dx", "flag needs an argument: 't' in -t",
// "invalid argument \"maybe\" for \"-d, --debug\" flag: …", "accepts 0
// arg(s), received 1", "unknown command \"x\" for \"ondra\""). When there are
// subcommands, the first word before "--" names one, and the root's own
// positional arguments can only follow "--"; every other word, and all that
// follows "--", is a positional argument of the command chosen. rootArgs
// counts the root's. A value flag takes the next argument as its value
// whatever it looks like; "-tVALUE" and "-t=VALUE" carry it in the same
// argument.
tl::expected<CheckedCommandLine, CommandLineError> CheckCommandLine(
    const std::vector<std::string>& args, const std::string& rootName,
    const std::vector<FlagShape>& flags, const std::vector<SubcommandShape>& subcommands,
    ArgCount rootArgs = {});

}  // namespace ondra::cmd
