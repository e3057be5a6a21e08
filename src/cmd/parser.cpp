#include "cmd/parser.h"

#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "cmd/root.h"

namespace ondra::cmd {
namespace {

// Formats the parser's complaints the way users of such command sets know them.
class ParseOutcome {
 public:
  static std::string Message(const CLI::ParseError& error, const std::vector<std::string>& args,
                             const std::vector<std::string>& knownCommands) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
      for (const auto& arg : args) {
        if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
          std::string name = arg.substr(0, arg.find('='));
          if (!IsKnownFlag(name)) return "unknown flag: " + name;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
          if (!IsKnownFlag(arg.substr(0, 2))) {
            return "unknown shorthand flag: '" + arg.substr(1, 1) + "' in " + arg;
          }
        }
      }
      for (const auto& arg : args) {
        if (!arg.empty() && arg[0] != '-' && !IsKnown(arg, knownCommands)) {
          return "unknown command \"" + arg + "\" for \"ondra\"";
        }
      }
    }
    return error.what();
  }

 private:
  static bool IsKnownFlag(const std::string& name) {
    for (const char* known :
         {"--debug", "-d", "--tarrow-arg", "-t", "--force-tarrow", "--help", "-h", "--version"}) {
      if (name == known) return true;
    }
    return false;
  }
  static bool IsKnown(const std::string& word, const std::vector<std::string>& knownCommands) {
    for (const auto& known : knownCommands) {
      if (word == known) return true;
    }
    return false;
  }
};

void AddPersistentFlags(CLI::App& app, Flags& flags) {
  app.add_flag("-d,--debug", flags.debug, "Verbose logging");
  app.add_option("-t,--tarrow-arg", flags.tarrowArgs, "Arguments to pass to Tarrow")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("TEXT");
  app.add_flag("--force-tarrow", flags.forceTarrow, "Force Tarrow install with no prompts");
}

std::vector<std::string> Reversed(const std::vector<std::string>& args) {
  return std::vector<std::string>(args.rbegin(), args.rend());
}

enum class Parsed { ToRun, Answered };

// Parse runs the parser; help and --version are answered here and need no
// run. A parse error is printed (with the usage when asked) and returned.
Result<Parsed> Parse(CLI::App& app, const std::vector<std::string>& args,
                     const std::vector<std::string>& knownCommands, bool printError,
                     bool printUsage) {
  try {
    std::vector<std::string> reversed = Reversed(args);
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) {
      app.exit(error);
      return Parsed::Answered;
    }
    std::string message = ParseOutcome::Message(error, args, knownCommands);
    if (printError) std::cerr << "Error: " << message << "\n";
    if (printUsage) std::cerr << app.help() << "\n";
    return Fail(message);
  }
  return Parsed::ToRun;
}

Result<> RunChosen(Command& command, const std::vector<std::string>& positionals,
                   const std::string& usage) {
  Result<> result;
  if (command.preRun) result = command.preRun(command, positionals);
  if (result && command.run) result = command.run(command, positionals);
  if (!result && !command.silenceErrors) {
    std::cerr << "Error: " << result.error().message() << "\n";
    if (!command.silenceUsage) std::cerr << usage << "\n";
  }
  return result;
}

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

  std::vector<std::vector<std::string>> positionals(commands.size());
  std::vector<CLI::App*> apps(commands.size(), &app);
  std::vector<std::string> names;
  for (size_t i = 1; i < commands.size(); ++i) {
    CLI::App* sub = app.add_subcommand(commands[i].Name(), commands[i].shortDescription);
    sub->footer(commands[i].longDescription);
    if (commands[i].use.find('[') != std::string::npos) {
      sub->add_option(PositionalName(commands[i]), positionals[i], "");
    }
    apps[i] = sub;
    names.push_back(commands[i].Name());
  }

  std::string completionShell;
  CLI::App* completion = app.add_subcommand(
      "completion", "Generate the autocompletion script for the specified shell");
  completion->add_option("shell", completionShell, "bash, zsh, fish or powershell")->required();
  std::string helpTopic;
  CLI::App* help = app.add_subcommand("help", "Help about any command");
  help->add_option("command", helpTopic, "");
  names.insert(names.end(), {"completion", "help"});

  if (auto parsed = Parse(app, args, names, /*printError=*/true, !root.silenceUsage);
      !parsed || *parsed == Parsed::Answered) {
    return parsed ? Result<>() : Fail(parsed.error());
  }

  if (completion->parsed()) {
    auto script = CompletionScript(completionShell, commands);
    if (!script) return Fail(script.error());
    std::cout << *script;
    return {};
  }
  if (help->parsed()) {
    for (size_t i = 1; i < commands.size(); ++i) {
      if (commands[i].Name() == helpTopic) {
        std::cout << apps[i]->help();
        return {};
      }
    }
    if (!helpTopic.empty()) std::cout << "Unknown help topic \"" << helpTopic << "\".\n";
    std::cout << app.help();
    return {};
  }
  for (size_t i = 1; i < commands.size(); ++i) {
    if (apps[i]->parsed()) return RunChosen(commands[i], positionals[i], apps[i]->help());
  }
  return RunChosen(root, positionals[0], app.help());
}

Result<> ExecuteCommand(Command& command, const std::vector<std::string>& args) {
  CLI::App app(command.longDescription, command.Name());
  AddPersistentFlags(app, GlobalFlags());
  std::vector<std::string> positionals;
  app.add_option("args", positionals, "");
  if (auto parsed = Parse(app, args, {}, !command.silenceErrors, /*printUsage=*/false);
      !parsed || *parsed == Parsed::Answered) {
    return parsed ? Result<>() : Fail(parsed.error());
  }
  return RunChosen(command, positionals, app.help());
}

}  // namespace ondra::cmd
