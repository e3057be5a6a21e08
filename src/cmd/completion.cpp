#include <fmt/format.h>

#include "cmd/root.h"

namespace ondra::cmd {
namespace {

constexpr const char* kFlags = "--debug -d --tarrow-arg -t --force-tarrow --help -h --version";

// The persistent flags and every command's own options.
std::string FlagWords(const std::vector<Command>& commands) {
  std::string flags = kFlags;
  for (const auto& command : commands) {
    for (const auto& option : command.options) flags += " --" + option.name;
  }
  return flags;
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
  return fmt::format(R"(#compdef ondra
# zsh completion for ondra; load with: source <(ondra completion zsh)
_ondra() {{
  local -a commands
  commands=(
{}    'completion:Generate the autocompletion script for the specified shell'
    'help:Help about any command'
  )
  _arguments \
    '(-d --debug)'{{-d,--debug}}'[Verbose logging]' \
    '*'{{-t,--tarrow-arg}}'[Arguments to pass to Tarrow]:argument:' \
    '--force-tarrow[Force Tarrow install with no prompts]' \
    '1: :->command' \
    '*:parameters file:_files -g "*.json"'
  if [[ $state == command ]]; then
    _describe 'command' commands
  fi
}}
compdef _ondra ondra
)",
                     described, options);
}

std::string Fish(const std::vector<Command>& commands) {
  std::string text =
      "# fish completion for ondra; load with: ondra completion fish | source\n"
      "complete -c ondra -s d -l debug -d 'Verbose logging'\n"
      "complete -c ondra -s t -l tarrow-arg -r -d 'Arguments to pass to Tarrow'\n"
      "complete -c ondra -l force-tarrow -d 'Force Tarrow install with no prompts'\n";
  for (size_t i = 1; i < commands.size(); ++i) {
    text += fmt::format("complete -c ondra -n __fish_use_subcommand -a {} -d '{}'\n",
                        commands[i].Name(), commands[i].shortDescription);
    for (const auto& option : commands[i].options) {
      text += fmt::format("complete -c ondra -n '__fish_seen_subcommand_from {}' -l {}{} -d '{}'\n",
                          commands[i].Name(), option.name, option.valueName.empty() ? "" : " -r",
                          option.description);
    }
  }
  text +=
      "complete -c ondra -n __fish_use_subcommand -a completion -d 'Generate the autocompletion "
      "script for the specified shell'\n"
      "complete -c ondra -n '__fish_seen_subcommand_from completion' -a 'bash zsh fish "
      "powershell'\n"
      "complete -c ondra -n __fish_use_subcommand -a help -d 'Help about any command'\n";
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
