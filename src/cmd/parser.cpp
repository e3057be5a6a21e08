#include "cmd/parser.h"

#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include <CLI/CLI.hpp>

#include "cmd/command_line.h"
#include "cmd/root.h"
#include "cmd/utils.h"

namespace ondra::cmd {
namespace {

// The persistent flags as the user may write them, for CheckCommandLine;
// AddPersistentFlags gives the parser the same set.
std::vector<FlagShape> PersistentFlagShapes(bool withVersion) {
  std::vector<FlagShape> flags;
  for (const FlagInfo& flag : PersistentFlags()) {
    flags.push_back({flag.shorthand, flag.name, flag.TakesValue(), false});
  }
  flags.push_back({'h', "help", false, /*answers=*/true});
  if (withVersion) flags.push_back({0, "version", false, /*answers=*/true});
  return flags;
}

void AddPersistentFlags(CLI::App& app, Flags& flags) {
  for (const FlagInfo& flag : PersistentFlags()) {
    std::string names = "--" + flag.name;
    if (flag.shorthand != 0) names = std::string("-") + flag.shorthand + "," + names;
    if (!flag.TakesValue()) {
      app.add_flag(names, flags.*flag.onOff, flag.help);
      continue;
    }
    app.add_option(names, flags.*flag.values, flag.help)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name(flag.valueName);
  }
}

std::vector<std::string> Reversed(const std::vector<std::string>& args) {
  return std::vector<std::string>(args.rbegin(), args.rend());
}

// A successful parse: answered by the parser itself (help, --version), or a
// command to run with its positional arguments.
struct Parsed {
  bool answered = false;
  std::vector<std::string> positionals{};
};

struct ParseSetting {
  std::vector<FlagShape> flags{};
  std::vector<SubcommandShape> subcommands{};
  ArgCount rootArgs{};
  bool printRootUsage = false;
};

// Parse checks the command line, then runs the parser on it; help and
// --version are answered here and need no run. A mistake is returned, for
// the one final line that reports it, after the root's usage when it is the
// root's and the root prints usage; a subcommand never prints its usage.
Result<Parsed> Parse(CLI::App& app, const std::vector<std::string>& args,
                     const ParseSetting& setting) {
  auto checked =
      CheckCommandLine(args, app.get_name(), setting.flags, setting.subcommands, setting.rootArgs);
  if (!checked) {
    if (checked.error().atRoot && setting.printRootUsage) std::cerr << app.help() << "\n";
    return Fail(checked.error().message);
  }
  try {
    app.parse(Reversed(checked->args));
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      app.exit(error);
      return Parsed{.answered = true};
    }
    // The check above leaves the parser nothing to refuse; should it refuse
    // anyway, its own words are all there is to show.
    if (checked->subcommand.empty() && setting.printRootUsage) std::cerr << app.help() << "\n";
    return Fail(error.what());
  }
  return Parsed{.positionals = std::move(checked->positionals)};
}

// A failed run is not a mistake on the command line: it brings no usage.
Result<> RunChosen(Command& command, const std::vector<std::string>& positionals) {
  if (command.preRun) {
    if (auto result = command.preRun(command, positionals); !result) return result;
  }
  if (command.run) return command.run(command, positionals);
  return {};
}

// The command's own options go to the parser, and their shapes to the check
// of the command line; Collect reads back what was given.
struct OwnOptions {
  std::vector<std::pair<const Option*, CLI::Option*>> added;
  std::map<std::string, std::string> values;
  std::map<std::string, bool> switches;

  void Add(CLI::App& app, const Command& command, std::vector<FlagShape>& shapes) {
    for (const auto& option : command.options) {
      CLI::Option* added_option = nullptr;
      if (option.valueName.empty()) {
        added_option = app.add_flag("--" + option.name, switches[option.name], option.description);
      } else {
        added_option = app.add_option("--" + option.name, values[option.name], option.description)
                           ->type_name(option.valueName);
      }
      added.emplace_back(&option, added_option);
      shapes.push_back({0, option.name, !option.valueName.empty(), false});
    }
  }

  void Collect(Command& command) const {
    for (const auto& [option, parsed] : added) {
      if (parsed->count() == 0) continue;
      command.optionValues[option->name] = option->valueName.empty()
                                               ? (switches.at(option->name) ? "true" : "false")
                                               : values.at(option->name);
    }
  }
};

std::string PositionalName(const Command& command) {
  auto open = command.use.find('[');
  auto close = command.use.find(']');
  if (open == std::string::npos || close == std::string::npos) return "args";
  return command.use.substr(open + 1, close - open - 1);
}

}  // namespace

Result<> ExecuteCommandSet(const std::string& version, std::vector<Command>& commands,
                           const std::vector<std::string>& args) {
  Command& root = commands.front();
  CLI::App app(root.longDescription, root.Name());
  app.set_version_flag("--version", root.Name() + " version " + version);
  app.fallthrough();
  app.require_subcommand(0, 1);
  Flags& flags = GlobalFlags();
  AddPersistentFlags(app, flags);

  // Positional arguments are taken from the checked command line; the
  // parser's positionals only name them in the help.
  std::vector<std::string> namedInHelp;
  std::vector<CLI::App*> apps(commands.size(), &app);
  std::vector<OwnOptions> own(commands.size());
  ParseSetting setting{.flags = PersistentFlagShapes(/*withVersion=*/true),
                       .rootArgs = root.args,
                       .printRootUsage = !root.silenceUsage};
  for (size_t i = 1; i < commands.size(); ++i) {
    CLI::App* sub = app.add_subcommand(commands[i].Name(), commands[i].shortDescription);
    sub->footer(commands[i].longDescription);
    if (commands[i].use.find('[') != std::string::npos) {
      sub->add_option(PositionalName(commands[i]), namedInHelp, "");
    }
    apps[i] = sub;
    std::vector<FlagShape> shapes;
    own[i].Add(*sub, commands[i], shapes);
    setting.subcommands.push_back({commands[i].Name(), commands[i].args, std::move(shapes)});
  }

  CLI::App* completion = app.add_subcommand("completion", kCompletionDescription);
  std::string shell, topic;
  completion->add_option("shell", shell, "bash, zsh, fish or powershell");
  CLI::App* help = app.add_subcommand("help", kHelpDescription);
  help->add_option("command", topic, "");
  setting.subcommands.push_back({"completion", {.minArgs = 1, .maxArgs = 1}});
  setting.subcommands.push_back({"help", {.minArgs = 0, .maxArgs = 1}});

  auto parsed = Parse(app, args, setting);
  if (!parsed) return Fail(parsed.error());
  if (parsed->answered) return {};

  if (completion->parsed()) {
    auto script = CompletionScript(parsed->positionals.at(0), commands);
    if (!script) return Fail(script.error());
    std::cout << *script;
    return {};
  }
  if (help->parsed()) {
    std::string helpTopic = parsed->positionals.empty() ? "" : parsed->positionals[0];
    for (size_t i = 1; i < commands.size(); ++i) {
      if (commands[i].Name() == helpTopic) {
        std::cout << apps[i]->help();
        return {};
      }
    }
    if (helpTopic.empty()) {
      std::cout << app.help();
      return {};
    }
    // Help on something that is not a command answers nothing that was
    // asked: the commands there are go with the error, not to the output.
    // The root's own page: app.help() would show the help command's, as
    // it was the one chosen.
    std::cerr << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
    return Fail("unknown help topic " + QuotedName(helpTopic));
  }
  for (size_t i = 1; i < commands.size(); ++i) {
    if (apps[i]->parsed()) {
      own[i].Collect(commands[i]);
      return RunChosen(commands[i], parsed->positionals);
    }
  }
  return RunChosen(root, parsed->positionals);
}

Result<> ExecuteCommand(Command& command, const std::vector<std::string>& args) {
  CLI::App app(command.longDescription, command.Name());
  AddPersistentFlags(app, GlobalFlags());
  std::vector<std::string> namedInHelp;
  app.add_option("args", namedInHelp, "");
  ParseSetting setting{.flags = PersistentFlagShapes(/*withVersion=*/false),
                       .rootArgs = command.args};
  auto parsed = Parse(app, args, setting);
  if (!parsed) return Fail(parsed.error());
  if (parsed->answered) return {};
  return RunChosen(command, parsed->positionals);
}

}  // namespace ondra::cmd
