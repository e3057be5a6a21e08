/*
 * Builds the completion script for one of four shells as a string, out of the persistent flags and
 * the command set. CompletionScript picks the shell's function, which fills a fixed template with
 * word lists and lines made by the small helpers; nothing is kept between calls. Descriptions go
 * in unescaped, inside quotes or, for zsh, also square brackets, and so must not contain those
 * characters. The loops that name commands start at index 1, so the first element of the vector is
 * never offered by name. The templates go through fmt, which is why the scripts' own braces are
 * doubled.
 */
#include <algorithm>

#include <fmt/format.h>

#include "cmd/root.h"

namespace ondra::cmd {
namespace {

// The flags every command accepts, as the user may type them.
std::string PersistentFlagWords() {
  std::string words;
  for (const FlagInfo& flag : PersistentFlags()) {
    words += "--" + flag.name + " ";
    if (flag.shorthand != 0) words += std::string("-") + flag.shorthand + " ";
  }
  return words + "--help -h --version";
}

// A command's own options, offered only after its name.
std::string OptionWords(const Command& command) {
  std::string words;
  for (const auto& option : command.options) words += " --" + option.name;
  return words;
}

// Every flag, of any command, after which the next word is the flag's value.
std::vector<std::string> ValueFlags(const std::vector<Command>& commands) {
  std::vector<std::string> flags;
  for (const FlagInfo& flag : PersistentFlags()) {
    if (!flag.TakesValue()) continue;
    flags.push_back("--" + flag.name);
    if (flag.shorthand != 0) flags.push_back(std::string("-") + flag.shorthand);
  }
  for (const auto& command : commands) {
    for (const auto& option : command.options) {
      if (!option.valueName.empty()) flags.push_back("--" + option.name);
    }
  }
  // unique drops equal neighbours only, so the sort must come first. Two commands may share an
  // option name, and once is enough in the scripts' lists.
  std::sort(flags.begin(), flags.end());
  flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
  return flags;
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

// The commands that take a parameters file.
std::vector<std::string> FileCommands(const std::vector<Command>& commands) {
  std::vector<std::string> names;
  for (size_t i = 1; i < commands.size(); ++i) {
    // The '[' in the usage text is the sole sign: "convert [parameters.json]" yields "convert". A
    // command with some other bracketed argument would be offered .json files too.
    if (commands[i].use.find('[') != std::string::npos) names.push_back(commands[i].Name());
  }
  return names;
}

// The flags in zsh's _arguments form: a switch once, a value any number of
// times; a value gets no completion of its own.
std::string ZshFlags() {
  // Every line ends in a backslash, so the caller must put a further argument after this text.
  std::string specs;
  for (const FlagInfo& flag : PersistentFlags()) {
    const std::string value = flag.TakesValue() ? ":argument: " : "";
    if (flag.shorthand == 0) {
      specs += fmt::format("    '{}--{}[{}]{}' \\\n", flag.TakesValue() ? "*" : "", flag.name,
                           flag.help, value);
    } else if (flag.TakesValue()) {
      // The braces stay outside the quotes so that zsh expands them into two specs, one for the
      // shorthand and one for the long name; the leading * allows repeats.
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
    // -x: a value of its own, never a file name.
    if (flag.TakesValue()) lines += " -x";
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
  // These two are not in commands, so they are added by hand: install and convert give "install
  // convert completion help".
  return names + separator + "completion" + separator + "help";
}

// ValueFlags goes in twice: to step over a flag's value while looking for the command, and to
// offer nothing where such a value is being typed. If -t takes a value, "ondra -t user=ad" is read
// as ondra, -t and user=ad; the word before the last is -t, so there are no suggestions. This list
// and FileCommands become case patterns before a ")", so neither may be empty. fmt fills the
// placeholders in order, so the arguments must follow the template.
std::string Bash(const std::vector<Command>& commands) {
  std::string options;
  for (size_t i = 1; i < commands.size(); ++i) {
    if (!commands[i].options.empty()) {
      options +=
          fmt::format("      {}) flags+=\"{}\" ;;\n", commands[i].Name(), OptionWords(commands[i]));
    }
  }
  // The words are read from the line itself: bash splits "user=admin" at
  // its "=", and the command is the first word that is neither a flag nor
  // a flag's value.
  return fmt::format(R"(# bash completion for ondra; load with: source <(ondra completion bash)
_ondra() {{
  local cur="${{COMP_WORDS[COMP_CWORD]}}"
  local line="${{COMP_LINE:0:COMP_POINT}}"
  [[ -n "${{COMP_LINE+set}}" ]] || line="${{COMP_WORDS[*]:0:COMP_CWORD+1}}"
  local -a words
  read -ra words <<< "$line"
  [[ "$line" =~ [[:space:]]$ ]] && words+=("")
  local last=$((${{#words[@]}} - 1))
  local command="" i
  for ((i = 1; i < last; i++)); do
    case "${{words[i]}}" in
      {}) ((i++)) ;;
      -*) ;;
      *) command="${{words[i]}}"; break ;;
    esac
  done
  case "${{words[last-1]}}" in
    {}) COMPREPLY=(); return ;;
  esac
  if [[ "$command" == completion ]]; then
    COMPREPLY=($(compgen -W "bash zsh fish powershell" -- "$cur")); return
  fi
  if [[ "$cur" == -* ]]; then
    local flags="{}"
    case "$command" in
{}    esac
    COMPREPLY=($(compgen -W "$flags" -- "$cur")); return
  fi
  case "$command" in
    "") COMPREPLY=($(compgen -W "{}" -- "$cur")) ;;
    help) COMPREPLY=($(compgen -W "{}" -- "$cur")) ;;
    {}) COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur")) ;;
    *) COMPREPLY=() ;;
  esac
}}
complete -o filenames -F _ondra ondra
)",
                     Joined(ValueFlags(commands), "|"), Joined(ValueFlags(commands), "|"),
                     PersistentFlagWords(), options, Names(commands, " "), Names(commands, " "),
                     Joined(FileCommands(commands), "|"));
}

std::string Zsh(const std::vector<Command>& commands) {
  std::string described;
  std::string cases;
  const std::string files = "    '*:parameters file:_files -g \"*.json\"' \\\n";
  // Passed to fmt as an argument, so its braces are single. It has no trailing backslash because
  // it closes the _arguments call, and so it must stay last.
  const std::string help = "    '(-h --help)'{-h,--help}'[Print help]'";
  for (size_t i = 1; i < commands.size(); ++i) {
    described += fmt::format("    '{}:{}'\n", commands[i].Name(), commands[i].shortDescription);
    std::string options;
    for (const auto& option : commands[i].options) {
      options += fmt::format("    '--{}[{}]{}' \\\n", option.name, option.description,
                             option.valueName.empty() ? "" : ":" + option.valueName + ": ");
    }
    const bool takesFile = commands[i].use.find('[') != std::string::npos;
    // Without an arm of its own the command falls to the template's *) arm, which offers the
    // persistent flags and help.
    if (options.empty() && !takesFile) continue;
    cases += fmt::format("  {})\n    _arguments \\\n{}{}{}{}\n    ;;\n", commands[i].Name(),
                         ZshFlags(), options, takesFile ? files : "", help);
  }
  // Sourced, the script registers the function; found on the fpath, it is
  // the body of the function zsh loads when ondra is first completed, which
  // must complete at once. After the command's name its own words take over
  // (-A: the flags after it are its own to read): its options, and a
  // parameters file for the commands that take one.
  return fmt::format(R"(#compdef ondra
# zsh completion for ondra; load with: source <(ondra completion zsh)
_ondra() {{
  local -a commands
  commands=(
{}    'completion:{}'
    'help:{}'
  )
  local curcontext="$curcontext" state line
  _arguments -C -A "-*" \
{}    '1: :->command' \
    '*:: :->arguments'
  case $state in
  command)
    _describe 'command' commands
    ;;
  arguments)
    case $line[1] in
{}  completion)
    _values 'shell' bash zsh fish powershell
    ;;
  help)
    _describe 'command' commands
    ;;
  *)
    _arguments \
{}{}
    ;;
    esac
    ;;
  esac
}}
if [[ "$funcstack[1]" == _ondra ]]; then
  _ondra "$@"
else
  compdef _ondra ondra
fi
)",
                     described, kCompletionDescription, kHelpDescription, ZshFlags(), cases,
                     ZshFlags(), help);
}

// __ondra_command prints the command and succeeds, or prints nothing and fails; the two functions
// after it turn that into the conditions used by the later lines. With -t a value flag, "ondra -t
// x install " sets value at -t, skips x and prints install.
std::string Fish(const std::vector<Command>& commands) {
  // The command is the first word that is neither a flag nor a flag's
  // value: fish's own __fish_use_subcommand takes a flag's value for it.
  std::string text =
      fmt::format(R"(# fish completion for ondra; load with: ondra completion fish | source
function __ondra_command
    set -l words (commandline -opc)
    set -e words[1]
    set -l value 0
    for word in $words
        if test $value = 1
            set value 0
            continue
        end
        switch $word
            case {}
                set value 1
            case '-*'
            case '*'
                echo $word
                return 0
        end
    end
    return 1
end
function __ondra_needs_command
    not __ondra_command >/dev/null
end
function __ondra_command_in
    contains -- (__ondra_command) $argv
end
complete -c ondra -f
)",
                  Joined(ValueFlags(commands), " "));
  text += FishFlags();
  for (size_t i = 1; i < commands.size(); ++i) {
    text += fmt::format("complete -c ondra -n __ondra_needs_command -a {} -d '{}'\n",
                        commands[i].Name(), commands[i].shortDescription);
    // The condition keeps an option hidden until its own command has been typed; -x marks those
    // that need a value.
    for (const auto& option : commands[i].options) {
      text += fmt::format("complete -c ondra -n '__ondra_command_in {}' -l {}{} -d '{}'\n",
                          commands[i].Name(), option.name, option.valueName.empty() ? "" : " -x",
                          option.description);
    }
  }
  // The script turns file names off at its start, so commands taking a parameters file get them
  // back here, filtered: before the tab a candidate must end in "/" or ".json", so "conf/" and
  // "a.json" stay and "a.txt" goes. Directories stay so that the user can go deeper.
  text += fmt::format(
      "complete -c ondra -n '__ondra_command_in {}' -a '(__fish_complete_path (commandline -ct) "
      "| string match -r -- \"^[^\\t]*(?:/|\\.json)\\t\")'\n"
      "complete -c ondra -n __ondra_needs_command -a completion -d '{}'\n"
      "complete -c ondra -n '__ondra_command_in completion' -a 'bash zsh fish powershell'\n"
      "complete -c ondra -n __ondra_needs_command -a help -d '{}'\n"
      "complete -c ondra -n '__ondra_command_in help' -a '{}'\n",
      Joined(FileCommands(commands), " "), kCompletionDescription, kHelpDescription,
      Names(commands, " "));
  return text;
}

// The leading dash is tested first, so flags are offered at any position. Then the element count,
// which includes ondra, decides: "ondra co" has two, so command names are offered, filtered to
// those starting with co; "ondra completion b" has three and yields bash.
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
      PersistentFlagWords(), Names(commands, " "));
}

}  // namespace

// Shell names are matched exactly, so "Bash" or an empty name fails. The four names are also
// written into the script templates, and a new shell must be added there too.
Result<std::string> CompletionScript(const std::string& shell,
                                     const std::vector<Command>& commands) {
  if (shell == "bash") return Bash(commands);
  if (shell == "zsh") return Zsh(commands);
  if (shell == "fish") return Fish(commands);
  if (shell == "powershell") return PowerShell(commands);
  return Fail(fmt::format("unsupported shell type \"{}\"", shell));
}

}  // namespace ondra::cmd
