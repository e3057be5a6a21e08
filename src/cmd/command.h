#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "cmd/command_line.h"

namespace CLI {
class App;
}

namespace ondra::cmd {

struct Command;

// An option of one command, given after the command's name: "--name VALUE"
// (or "--name=VALUE"), or a switch "--name" when it takes no value.
struct Option {
  std::string name;         // without the dashes
  std::string valueName;    // "PORT"; empty for a switch
  std::string description;  // one line, for the help, the manual and completion
};
using Action = std::function<Result<>(Command&, const std::vector<std::string>&)>;

// Command is one command of the command set, described as data; the parser
// underneath (CLI11) only parses. Hooks and actions run after a successful
// parse, in that order, with the positional arguments the parser left.
struct Command {
  std::string use;  // e.g. "install [parameters.json]"; its first word is the name
  std::string shortDescription;
  std::string longDescription;
  Action preRun;
  Action run;
  bool silenceUsage = true;  // no usage after a mistake on its command line
  ArgCount args;             // positional arguments it accepts; any by default
  // The argument of `use` is needed although the parser lets it be left out
  // (the command then says what is missing): the manual shows it required.
  bool argumentNeeded = false;
  std::vector<Option> options;
  // What the command line gave the options, by name: a switch given reads
  // "true"; an option not given is absent.
  std::map<std::string, std::string> optionValues;

  std::string Name() const { return use.substr(0, use.find(' ')); }
};

// The process-wide flag values the parser fills.
struct Flags {
  bool debug = false;
  std::vector<std::string> tarrowArgs;
  bool forceTarrow = false;
};
Flags& GlobalFlags();

// FlagInfo is one flag every command accepts, as data: the parser registers
// it from here, and the help, the completion scripts and the manual page
// describe it from here.
// It fills one field of Flags: a switch or a repeatable value.
struct FlagInfo {
  char shorthand = 0;  // 0: none
  std::string name;    // without the dashes
  std::string help;
  bool Flags::*onOff = nullptr;
  std::vector<std::string> Flags::*values = nullptr;
  std::string valueName = "TEXT";  // a value's name in the help

  bool TakesValue() const { return values != nullptr; }
};

// The flags of the root, valid on every command, in the order the help lists
// them.
const std::vector<FlagInfo>& PersistentFlags();

// The parser's own commands, beside the command set.
inline constexpr const char* kCompletionDescription =
    "Generate the autocompletion script for the specified shell";
inline constexpr const char* kHelpDescription = "Help about any command";

// The log file of this run, "OndraLog_YYYYMMDD_HHMMSS.log" from the time of
// the first call; Main makes that call first of all, so it is the start time.
const std::string& LogFileName();

}  // namespace ondra::cmd
