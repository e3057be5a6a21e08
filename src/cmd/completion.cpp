#include <fmt/format.h>

#include "cmd/root.h"

namespace ondra::cmd {
namespace {

// Every flag as the user may type it, for the shells that complete words:
// the flags every command accepts and each command's own options.
std::string FlagWords(const std::vector<Command>& commands) {
  std::string words;
  for (const FlagInfo& flag : PersistentFlags()) {
    words += "--" + flag.name + " ";
    if (flag.shorthand != 0) words += std::string("-") + flag.shorthand + " ";
  }
  words += "--help -h --version";
  for (const auto& command : commands) {
    for (const auto& option : command.options) words += " --" + option.name;
  }
  return words;
}

// The flags in zsh's _arguments form: a switch once, a value any number of
// times.
std::string ZshFlags() {
  std::string specs;
  for (const FlagInfo& flag : PersistentFlags()) {
    const std::string value = flag.TakesValue() ? ":argument:" : "";
    if (flag.shorthand == 0) {
      specs += fmt::format("    '{}--{}[{}]{}' \\\n", flag.TakesValue() ? "*" : "", flag.name,
                           flag.help, value);
    } else if (flag.TakesValue()) {
      specs += fmt::format("    '*'{{-{},--{}}}'[{}]{}' \\\n", flag.shorthand, flag.name, flag.help,
                           value);
    } else {
      specs += fmt::format("    '(-{0} --{1})'{{-{0},--{1}}}'[{2}]' \\\n", flag.shorthand,
                           flag.name, flag.help);
    }
  }
  return specs;
}

std::string FishFlags() {
  std::string lines;
  for (const FlagInfo& flag : PersistentFlags()) {
    lines += "complete -c ondra";
    if (flag.shorthand != 0) lines += std::string(" -s ") + flag.shorthand;
    lines += " -l " + flag.name;
    if (flag.TakesValue()) lines += " -r";
    lines += " -d '" + flag.help + "'\n";
  }
  return lines;
}

std::string Names(const std::vector<Command>& commands, const char* separator) {
  std::string names;
  for (size_t i = 1; i < commands.size(); ++i) {
    if (!names.empty()) names += separator;
    names += commands[i].Name();
  }
  return names + separator + "completion" + separator + "help";
}

std::string Bash(const std::vector<Command>& commands) {
  return fmt::format(R"(# bash completion for ondra; load with: source <(ondra completion bash)
_ondra() {{
  local cur="${{COMP_WORDS[COMP_CWORD]}}"
  local prev="${{COMP_WORDS[COMP_CWORD-1]}}"
  if [[ "$prev" == "completion" ]]; then
    COMPREPLY=($(compgen -W "bash zsh fish powershell" -- "$cur")); return
  fi
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "{}" -- "$cur")); return
  fi
  if [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -W "{}" -- "$cur")); return
  fi
  COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
}}
complete -o filenames -F _ondra ondra
)",
                     FlagWords(commands), Names(commands, " "));
}

std::string Zsh(const std::vector<Command>& commands) {
  std::string described;
  std::string options;
  for (size_t i = 1; i < commands.size(); ++i) {
    described += fmt::format("    '{}:{}'\n", commands[i].Name(), commands[i].shortDescription);
    for (const auto& option : commands[i].options) {
      options += fmt::format("    '--{}[{}]{}' \\\n", option.name, option.description,
                             option.valueName.empty() ? "" : ":" + option.valueName + ":");
    }
  }
  // Sourced, the script registers the function; found on the fpath, it is
  // the body of the function zsh loads when ondra is first completed, which
  // must complete at once.
  return fmt::format(R"(#compdef ondra
# zsh completion for ondra; load with: source <(ondra completion zsh)
_ondra() {{
  local -a commands
  commands=(
{}    'completion:{}'
    'help:{}'
  )
  _arguments \
{}    '1: :->command' \
    '*:parameters file:_files -g "*.json"'
  if [[ $state == command ]]; then
    _describe 'command' commands
  fi
}}
if [[ "$funcstack[1]" == _ondra ]]; then
  _ondra "$@"
else
  compdef _ondra ondra
fi
)",
                     described, kCompletionDescription, kHelpDescription, ZshFlags() + options);
}

std::string Fish(const std::vector<Command>& commands) {
  std::string text =
      "# fish completion for ondra; load with: ondra completion fish | source\n" + FishFlags();
  for (size_t i = 1; i < commands.size(); ++i) {
    text += fmt::format("complete -c ondra -n __fish_use_subcommand -a {} -d '{}'\n",
                        commands[i].Name(), commands[i].shortDescription);
    for (const auto& option : commands[i].options) {
      text += fmt::format("complete -c ondra -n '__fish_seen_subcommand_from {}' -l {}{} -d '{}'\n",
                          commands[i].Name(), option.name, option.valueName.empty() ? "" : " -r",
                          option.description);
    }
  }
  text += fmt::format(
      "complete -c ondra -n __fish_use_subcommand -a completion -d '{}'\n"
      "complete -c ondra -n '__fish_seen_subcommand_from completion' -a 'bash zsh fish "
      "powershell'\n"
      "complete -c ondra -n __fish_use_subcommand -a help -d '{}'\n",
      kCompletionDescription, kHelpDescription);
  return text;
}

std::string PowerShell(const std::vector<Command>& commands) {
  return fmt::format(
      R"(# PowerShell completion for ondra; load with: ondra completion powershell | Out-String | Invoke-Expression
Register-ArgumentCompleter -Native -CommandName 'ondra' -ScriptBlock {{
  param($wordToComplete, $commandAst, $cursorPosition)
  $words = $commandAst.CommandElements | ForEach-Object {{ $_.ToString() }}
  if ($wordToComplete -like '-*') {{
    $candidates = '{}' -split ' '
  }} elseif ($words.Count -le 2) {{
    $candidates = '{}' -split ' '
  }} elseif ($words[1] -eq 'completion') {{
    $candidates = 'bash zsh fish powershell' -split ' '
  }} else {{
    return
  }}
  $candidates | Where-Object {{ $_ -like "$wordToComplete*" }} | ForEach-Object {{
    [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_)
  }}
}}
)",
      FlagWords(commands), Names(commands, " "));
}

}  // namespace

Result<std::string> CompletionScript(const std::string& shell,
                                     const std::vector<Command>& commands) {
  if (shell == "bash") return Bash(commands);
  if (shell == "zsh") return Zsh(commands);
  if (shell == "fish") return Fish(commands);
  if (shell == "powershell") return PowerShell(commands);
  return Fail(fmt::format("unsupported shell type \"{}\"", shell));
}

}  // namespace ondra::cmd
