/*
 * Turns raw command-line arguments into an unambiguous list for the parser, or into the first
 * mistake found in them. CheckCommandLine makes one Reader, which walks the arguments once and
 * sorts them into flags, the subcommand and positional arguments. Flags and the subcommand are
 * stored as entries in the order typed, while a side map remembers the last setting of a switch.
 * Normalized and Answered read that state, so Read has to finish first. The argument count is
 * checked last, when the command is known.
 */
#include "cmd/command_line.h"

#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace ondra::cmd {
namespace {

// Quoted much as Go's %q would: control bytes are spelled out, so the user
// sees exactly what was refused; other text, UTF-8 included, stays as typed.
std::string Quote(std::string_view text, char mark) {
  std::string out(1, mark);
  // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and fall under the 0x20 test. A
  // tab comes out as \x09, and a character equal to mark gets a backslash.
  for (unsigned char c : text) {
    if (c == static_cast<unsigned char>(mark) || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += mark;
  return out;
}

// The spellings of a switch value that Go's strconv.ParseBool accepts.
std::optional<bool> SwitchValue(std::string_view value) {
  for (std::string_view on : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (value == on) return true;
  }
  for (std::string_view off : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (value == off) return false;
  }
  return std::nullopt;
}

// The bytes of the UTF-8 character that starts at text[0].
std::string_view FirstCharacter(std::string_view text) {
  auto lead = static_cast<unsigned char>(text.front());
  // The lead byte tells the length: 0xc3, which starts "é", gives 2. substr stops at the end of
  // the text, so a character cut short yields what is left of it.
  size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  return text.substr(0, length);
}

// What follows "=" is a value, and may be one that must not be shown
// ("-password=…" typed for "--password=…").
std::string WithoutValue(const std::string& arg, size_t from) {
  return arg.substr(0, arg.find('=', from));
}

std::string FlagTitle(const FlagShape& flag) {
  if (flag.shorthand == 0) return "--" + flag.name;
  return fmt::format("-{}, --{}", flag.shorthand, flag.name);
}

// Expects a count already found out of range. With no upper limit that can only mean too few.
// Equal limits are tested before a zero minimum, so limits 0 and 0 with one argument read "accepts
// 0 arg(s), received 1" and not "at most 0".
std::string CountMessage(ArgCount count, int received) {
  if (count.maxArgs < 0) {
    return fmt::format("requires at least {} arg(s), only received {}", count.minArgs, received);
  }
  if (count.minArgs == count.maxArgs) {
    return fmt::format("accepts {} arg(s), received {}", count.maxArgs, received);
  }
  if (count.minArgs == 0) {
    return fmt::format("accepts at most {} arg(s), received {}", count.maxArgs, received);
  }
  return fmt::format("accepts between {} and {} arg(s), received {}", count.minArgs, count.maxArgs,
                     received);
}

// Keeps references to the caller's vectors and a pointer into the chosen subcommand's flags, so it
// must not outlive them.
class Reader {
 public:
  Reader(const std::vector<std::string>& args, const std::string& rootName,
         const std::vector<FlagShape>& flags, const std::vector<SubcommandShape>& subcommands)
      : args_(args), rootName_(rootName), flags_(flags), subcommands_(subcommands) {}

  // Reads every argument. After the first mistake it reads on only to learn
  // which command the mistake belongs to.
  void Read() {
    for (index_ = 0; index_ < args_.size(); ++index_) {
      const std::string& arg = args_[index_];
      if (arg == "--") {
        // Past "--" even words that look like flags or subcommand names are positional; with no
        // subcommand chosen before it, they are the root's.
        for (++index_; index_ < args_.size(); ++index_) Positional(args_[index_]);
        break;
      }
      if (arg.starts_with("--")) {
        Long(arg);
      } else if (arg.size() > 1 && arg[0] == '-') {
        Short(arg);
      } else {
        Word(arg);
      }
    }
  }

  const std::optional<CommandLineError>& error() const { return error_; }
  const std::string& subcommand() const { return subcommand_; }
  const std::vector<std::string>& positionals() const { return positionals_; }

  bool Answered() const {
    for (const auto& flag : flags_) {
      auto it = switches_.find(flag.name);
      // A switch turned off again, as in "--help --help=false", answers nothing, so the count is
      // checked as usual.
      if (flag.answers && it != switches_.end() && it->second.on) return true;
    }
    return false;
  }

  std::vector<std::string> Normalized() const {
    std::vector<std::string> args;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      if (entry.switchOf.empty()) {
        args.push_back(entry.text);
        continue;
      }
      const auto& last = switches_.at(entry.switchOf);
      // For "--debug --debug=false" the map holds entry 1 and false, so neither is passed on; with
      // the two swapped, entry 1 alone is.
      if (last.entry == i && last.on) args.push_back(entry.text);
    }
    return args;
  }

  void Refuse(std::string message, bool atRoot = false) {
    if (!error_) error_ = CommandLineError{std::move(message), atRoot};
  }

 private:
  struct Entry {
    std::string text{};
    std::string switchOf{};  // a switch's name: only its last setting counts
  };
  struct SwitchSetting {
    size_t entry = 0;
    bool on = false;
  };

  void Long(const std::string& arg) {
    std::string_view body = std::string_view(arg).substr(2);
    // body has at least one character here, because Read handles a bare "--" itself.
    if (body.front() == '-' || body.front() == '=') {
      return Refuse("bad flag syntax: " + WithoutValue(arg, 3));
    }
    size_t equals = body.find('=');
    std::string name(body.substr(0, equals));
    const FlagShape* flag = Find([&](const FlagShape& f) { return f.name == name; });
    if (flag == nullptr) return Refuse("unknown flag: --" + name);
    // The optional tells "--name=", an empty value, from "--name", where the value is the next
    // argument.
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = body.substr(equals + 1);
    if (flag->takesValue) {
      if (attached) return Value(*flag, *attached);
      // Moving index_ on takes the next argument out of Read's loop, so it isn't read again as a
      // flag or a word, even when it is "--".
      if (index_ + 1 < args_.size()) return Value(*flag, args_[++index_]);
      return Refuse("flag needs an argument: --" + name);
    }
    Switch(*flag, attached);
  }

  // One argument may group shorthands ("-dt"); a value flag takes the rest
  // of the argument, or the next one when nothing is left.
  void Short(const std::string& arg) {
    std::string_view shorthands = std::string_view(arg).substr(1);
    for (size_t i = 0; i < shorthands.size(); ++i) {
      char c = shorthands[i];
      const FlagShape* flag = Find([&](const FlagShape& f) { return f.shorthand == c; });
      if (flag == nullptr) {
        return Refuse(fmt::format("unknown shorthand flag: {} in {}",
                                  Quote(FirstCharacter(shorthands.substr(i)), '\''),
                                  WithoutValue(arg, 1)));
      }
      std::string_view rest = shorthands.substr(i + 1);
      bool withEquals = rest.starts_with('=');
      if (withEquals) rest.remove_prefix(1);
      if (flag->takesValue) {
        // With d a switch and t a value flag, "-dt=x" sets d, then gives t the value x; "-t="
        // gives t an empty value instead of taking the next argument.
        if (withEquals || !rest.empty()) return Value(*flag, rest);
        if (index_ + 1 < args_.size()) return Value(*flag, args_[++index_]);
        return Refuse(fmt::format("flag needs an argument: '{}' in {}", c, arg));
      }
      if (withEquals) return Switch(*flag, rest);
      Switch(*flag, std::nullopt);
    }
  }

  void Word(const std::string& arg) {
    if (subcommands_.empty() || commandWordSeen_) return Positional(arg);
    // Set even when the lookup below fails, so later words are positional and no second word can
    // be taken for the command.
    commandWordSeen_ = true;
    for (const auto& sub : subcommands_) {
      if (sub.name == arg) {
        subcommand_ = arg;
        ownFlags_ = &sub.flags;
        entries_.push_back({arg});
        return;
      }
    }
    Refuse(fmt::format("unknown command {} for {}", Quote(arg, '"'), Quote(rootName_, '"')),
           /*atRoot=*/true);
  }

  void Positional(const std::string& arg) { positionals_.push_back(arg); }

  // These entries have no switchOf, so a value flag given twice is passed on twice, in the order
  // typed.
  void Value(const FlagShape& flag, std::string_view value) {
    // An empty value cannot be attached: "--name=" reads as a missing one.
    if (value.empty()) {
      entries_.push_back({"--" + flag.name});
      entries_.push_back({""});
      return;
    }
    entries_.push_back({fmt::format("--{}={}", flag.name, value)});
  }

  void Switch(const FlagShape& flag, std::optional<std::string_view> value) {
    bool on = true;
    if (value) {
      auto parsed = SwitchValue(*value);
      if (!parsed) {
        return Refuse(fmt::format("invalid argument {} for {} flag: parsing {}: invalid syntax",
                                  Quote(*value, '"'), Quote(FlagTitle(flag), '"'),
                                  Quote(*value, '"')));
      }
      on = *parsed;
    }
    // The index is that of the entry pushed next, so this must come before push_back.
    switches_[flag.name] = {entries_.size(), on};
    entries_.push_back({"--" + flag.name, flag.name});
  }

  template <typename Match>
  const FlagShape* Find(Match match) const {
    // The shared flags come first and win over a subcommand's flag of the same name or shorthand.
    for (const auto& flag : flags_) {
      if (match(flag)) return &flag;
    }
    if (ownFlags_ != nullptr) {
      for (const auto& flag : *ownFlags_) {
        if (match(flag)) return &flag;
      }
    }
    return nullptr;
  }

  const std::vector<std::string>& args_;
  const std::string& rootName_;
  const std::vector<FlagShape>& flags_;
  const std::vector<SubcommandShape>& subcommands_;
  size_t index_ = 0;
  bool commandWordSeen_ = false;
  const std::vector<FlagShape>* ownFlags_ = nullptr;  // the chosen subcommand's
  std::string subcommand_;
  std::vector<std::string> positionals_;
  std::vector<Entry> entries_;
  std::map<std::string, SwitchSetting> switches_;
  std::optional<CommandLineError> error_;
};

}  // namespace

tl::expected<CheckedCommandLine, CommandLineError> CheckCommandLine(
    const std::vector<std::string>& args, const std::string& rootName,
    const std::vector<FlagShape>& flags, const std::vector<SubcommandShape>& subcommands,
    ArgCount rootArgs) {
  Reader reader(args, rootName, flags, subcommands);
  reader.Read();
  ArgCount count = rootArgs;
  for (const auto& sub : subcommands) {
    if (sub.name == reader.subcommand()) count = sub.args;
  }
  int received = static_cast<int>(reader.positionals().size());
  bool outOfCount = received < count.minArgs || (count.maxArgs >= 0 && received > count.maxArgs);
  // Refuse keeps an earlier mistake, so a count message shows up only when the reading itself
  // found none.
  if (outOfCount && !reader.Answered()) {
    reader.Refuse(CountMessage(count, received));
  }
  if (auto error = reader.error()) {
    // A mistake found before the subcommand was read still goes to that subcommand: with install a
    // subcommand, "--bogus install" is charged to install.
    error->atRoot = error->atRoot || reader.subcommand().empty();
    return tl::unexpected(*error);
  }
  return CheckedCommandLine{reader.Normalized(), reader.subcommand(), reader.positionals()};
}

}  // namespace ondra::cmd
