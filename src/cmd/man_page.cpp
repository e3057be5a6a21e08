/*
 * Builds the manual page as one roff string. ManPage writes the header and the name line, then
 * appends one section after another in the order a reader sees them. The synopsis, commands and
 * options come from the command set and the flag list, while the environment, files, exit status
 * and examples are fixed text. The Roff helpers escape names and descriptions on their way in, so
 * the section builders can add their own macros and font changes around them. The first command is
 * taken as the root, so the set must not be empty.
 */
#include "cmd/man_page.h"

#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "utils/tarrow_download.h"

namespace ondra::cmd {
namespace {

// Text as roff shows it: a backslash printed as one, a dash that stays a
// dash in an option name, and a place to break a long address after each
// slash (an address wider than the page would otherwise draw a warning and
// run over the margin).
std::string RoffText(std::string_view text, bool dashes = false) {
  // Works on one character at a time and writes to a new string, so the backslashes it adds are
  // not escaped again. With dashes set, "a/b-c" becomes "a/\:b\-c"; without it the dash is copied
  // as it is.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && dashes) {
      out += "\\-";
    } else if (c == '/') {
      out += "/\\:";
    } else {
      out += c;
    }
  }
  return out;
}

// A line of text that cannot be taken for a request.
std::string RoffLine(std::string_view text) {
  // Escaping comes first: a "\&" put in before it would have its own backslash turned into "\e". A
  // line such as ".env" becomes "\&.env", where the zero-width "\&" keeps the dot from starting a
  // request.
  std::string out = RoffText(text);
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

// The lines of a description as roff input: each line of the text on a line
// of its own, an empty line as the paragraph macro given.
std::string RoffParagraphs(std::string_view text, std::string_view paragraph) {
  std::string out;
  // True while the last line written was text, so that a following text line needs ".br" to stay
  // on a line of its own. With "PP", the text "a\nb\n\nc" gives "a", ".br", "b", ".PP", "c", each
  // on its own line.
  bool lineBreak = false;
  size_t start = 0;
  // The bound includes text.size(), so the piece after the last newline is handled too. Without a
  // further newline, end is the size and start moves one past it, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.empty()) {
      // Empty lines before the first text write nothing, so an entry does not open with a stray
      // paragraph macro. An empty description gives an empty string.
      if (!out.empty()) out += fmt::format(".{}\n", paragraph);
      lineBreak = false;
    } else {
      if (lineBreak) out += ".br\n";
      out += RoffLine(line) + "\n";
      lineBreak = true;
    }
    start = end + 1;
  }
  return out;
}

// "install [parameters.json]" as "\fBinstall\fR [\fIparameters.json\fR]":
// the name in bold, each argument in italics; without the brackets when
// the argument is needed.
std::string RoffUseLine(const Command& command) {
  const std::string& use = command.use;
  size_t space = use.find(' ');
  // Without a space, npos makes substr take the whole use line, and the bold name is the full
  // result.
  std::string out = "\\fB" + RoffText(use.substr(0, space), true) + "\\fR";
  if (space == std::string::npos) return out;
  const std::string open = command.argumentNeeded ? "" : "[";
  const std::string close = command.argumentNeeded ? "" : "]";
  // The rest keeps its leading space, which separates name and argument. Brackets in the use line
  // mark where the italics begin and end; they are printed only when the argument is optional.
  // With argumentNeeded, "install [x]" comes out as "\fBinstall\fR \fIx\fR".
  for (char c : use.substr(space)) {
    if (c == '[') {
      out += open + "\\fI";
    } else if (c == ']') {
      out += "\\fR" + close;
    } else {
      out += RoffText(std::string(1, c), true);
    }
  }
  return out;
}

std::string RoffFlagLine(const FlagInfo& flag) {
  std::string out;
  // A shorthand of 0 means the flag has no short form. The debug flag gives "\fB\-d\fR,
  // \fB\-\-debug\fR", and force-tarrow starts directly with its long name.
  if (flag.shorthand != 0) out = fmt::format("\\fB\\-{}\\fR, ", flag.shorthand);
  out += "\\fB\\-\\-" + RoffText(flag.name, true) + "\\fR";
  if (flag.TakesValue()) out += " \\fI" + RoffText(flag.valueName) + "\\fR";
  return out;
}

// An entry of a list: its name on a line of its own, its text indented
// below (a short name would otherwise share the line with the text).
std::string ManEntry(const std::string& name, const std::string& body) {
  // The body must be empty or end in a newline, because ".RE" counts as a request only at the
  // start of a line; otherwise the indent would run on into the next entry.
  return ".PP\n" + name + "\n.RS 4\n" + body + ".RE\n";
}

std::string AsSentence(std::string text) {
  // Only a final full stop is looked for: "Verbose logging" gains one, and an empty text stays
  // empty.
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string SynopsisSection(const std::vector<Command>& commands) {
  const std::string root = RoffText(commands.front().Name(), true);
  std::string out = ".SH SYNOPSIS\n";
  out += fmt::format("\\fB{}\\fR [\\fIoptions\\fR]\n", root);
  // Starts at 1 because the root has its own line above, the one that runs without a command.
  for (size_t i = 1; i < commands.size(); ++i) {
    out += fmt::format(".br\n\\fB{}\\fR {} [\\fIoptions\\fR]\n", root, RoffUseLine(commands[i]));
  }
  // The parser adds completion, help and --version itself, so they are not in the command set and
  // need their lines written here.
  out += fmt::format(".br\n\\fB{}\\fR \\fBcompletion\\fR \\fIshell\\fR\n", root);
  out += fmt::format(".br\n\\fB{}\\fR \\fBhelp\\fR [\\fIcommand\\fR]\n", root);
  out += fmt::format(".br\n\\fB{}\\fR \\fB\\-\\-version\\fR\n", root);
  return out;
}

std::string DescriptionSection(const Command& root) {
  // ".B .env" has to begin its own line to be read as a macro, hence the line breaks inside the
  // sentence.
  return ".SH DESCRIPTION\n" + RoffParagraphs(root.longDescription, "PP") +
         ".PP\nWithout a command, " + RoffText(root.Name()) +
         " starts the wizard.\n"
         "Every command works in the current working directory: it lays out the project "
         "folder there, reads the optional\n.B .env\nfile there and writes its records and "
         "logs there.\n";
}

// A command's own options, listed under its entry.
std::string CommandOptions(const std::vector<Option>& options) {
  std::string out;
  for (const Option& option : options) {
    // ".TP" takes the next line as the tag and what follows as the indented text, so name and
    // value must stay on one line and the description goes on the next.
    out += ".TP\n\\fB\\-\\-" + RoffText(option.name, true) + "\\fR";
    if (!option.valueName.empty()) out += " \\fI" + RoffText(option.valueName) + "\\fR";
    out += "\n" + RoffText(AsSentence(option.description)) + "\n";
  }
  return out;
}

std::string CommandsSection(const std::vector<Command>& commands) {
  std::string out = ".SH COMMANDS\n";
  for (size_t i = 1; i < commands.size(); ++i) {
    const Command& command = commands[i];
    // Both branches are strings that live in the command, so the reference binds to one of them
    // without a copy. The short description stands in when there is no long one.
    const std::string& text =
        command.longDescription.empty() ? command.shortDescription : command.longDescription;
    out += ManEntry(RoffUseLine(command),
                    RoffParagraphs(text, "PP") + CommandOptions(command.options));
  }
  out +=
      ManEntry("\\fBcompletion\\fR \\fIshell\\fR",
               RoffText(kCompletionDescription) +
                   ": \\fBbash\\fR, \\fBzsh\\fR, \\fBfish\\fR or \\fBpowershell\\fR.\n"
                   "Once ondra is installed, bash, zsh and fish find its scripts by themselves.\n");
  out += ManEntry("\\fBhelp\\fR [\\fIcommand\\fR]", RoffText(kHelpDescription) + ".\n");
  return out;
}

std::string OptionsSection(const std::vector<FlagInfo>& flags, const std::string& root) {
  std::string out =
      ".SH OPTIONS\n"
      "These options are accepted by every command, before or after its name.\n";
  for (const FlagInfo& flag : flags) {
    std::string text = RoffText(AsSentence(flag.help)) + "\n";
    // Matches the parser, which gives such flags the TakeAll policy and so keeps the value of each
    // use.
    if (flag.TakesValue()) text += "It may be given more than once.\n";
    out += ManEntry(RoffFlagLine(flag), text);
  }
  // Help and version are not in PersistentFlags, so the loop above does not reach them.
  out += ManEntry("\\fB\\-h\\fR, \\fB\\-\\-help\\fR",
                  "Show the help of " + RoffText(root) + " or of a command.\n");
  out += ManEntry("\\fB\\-\\-version\\fR", "Print the version and exit.\n");
  return out;
}

std::string EnvironmentSection() {
  // The two "{}" fields take the setting names in the order of the arguments at the end. This text
  // is a format string, so a literal brace added to it must be doubled.
  return fmt::format(
      R"(.SH ENVIRONMENT
At start the file
.B .env
of the working directory, when present, adds its variables to the
environment; a variable that is already set keeps its value.
The environment, with what
.B .env
added, is passed on to
.BR tarrow .
.TP
.BR https_proxy ", " http_proxy ", " all_proxy ", " no_proxy
The proxy for the download of Tarrow (the upper-case forms too, except
.BR HTTP_PROXY ).
.TP
.B {}
The download server's base address, instead of the maker's.
.TP
.B {}
A file of certificate authorities (PEM) for a download server with its own.
.TP
.B NO_COLOR
When set, no colours.
.TP
.BR TERM ", " COLORTERM ", " COLORFGBG
How many colours the terminal shows, and whether its background is dark.
.TP
.B PATH
Where
.B tarrow
is looked for.
)",
      RoffText(utils::kTarrowDownloadUrlSetting, true),
      RoffText(utils::kTarrowCaBundleSetting, true));
}

std::string FilesSection() {
  // Not a format string, so braces stand as they are. ".BI" sets its arguments in bold and italics
  // by turns and joins them without spaces, which makes one file name of three parts; the "\fR"
  // before a comma takes the comma out of the bold.
  return R"(.SH FILES
All in the working directory, except the session key.
.TP
.B .env
Optional environment for the run (see ENVIRONMENT).
.TP
.B .TProject/
The project Tarrow runs, a hidden folder laid out at every start from the
copy inside the program and repaired when it differs.
.TP
.B .TProject/inventory.yaml
Written (permission 0600) when the primary server is this machine, so
Tarrow reaches it without SSH.
.TP
.B .lastsession
The answers of the last wizard run, hidden, permission 0600; the SSH
password in it is encrypted with the session key.
.TP
.B ~/.ondra/session.key
The session key, made on first use (folder 0700, file 0600).
.TP
.B data/
The parameters of every wizard run (folder 0700, files 0600), named after
its outcome, the run and the time it started: an installation's as
.BI success_install_ YYYYMMDD_HHMMSS .json
or
.BI fail_install_ YYYYMMDD_HHMMSS .json\fR,
an upgrade's and a conversion's likewise with
.B upgrade
and
.BR convert .
A plan command takes such a file.
.TP
.BI OndraLog_ YYYYMMDD_HHMMSS .log
The log of a wizard run (and its debug log with
.BR \-\-debug ),
permission 0600.
.TP
.BI TarrowInstall_ YYYYMMDD_HHMMSS .log
The log of an installation of Tarrow from the wizard, permission 0600.
)";
}

std::string ExitStatusSection() {
  // Fixed text: a change to what Main returns must be repeated here by hand.
  return R"(.SH EXIT STATUS
.TP
.B 0
The job was done: the plan ran to success, the wizard ended, or the help,
the version or a completion script was printed.
.TP
.B 1
It was not: a mistake on the command line, a parameters file that cannot be
read, a plan that failed, Tarrow missing or of an unsupported version, or a
wizard that could not start.
The last line on standard error says why.
)";
}

std::string ExamplesSection() {
  return R"(.SH EXAMPLES
Start the wizard:
.PP
.RS
.B ondra
.RE
.PP
Run the installation plan again with the parameters of a failed wizard run:
.PP
.RS
.B ondra install data/fail_install_20260122_105230.json
.RE
.PP
Upgrade, passing two arguments on to Tarrow
(\fB\-\-user admin \-\-run\-as\-root\fR):
.PP
.RS
.B ondra upgrade parameters.json \-t user=admin \-t run\-as\-root
.RE
.PP
Download and install Tarrow without questions, then install:
.PP
.RS
.B ondra install parameters.json \-\-force\-tarrow
.RE
.PP
Completion in the current bash, without the installed script:
.PP
.RS
.B source <(ondra completion bash)
.RE
)";
}

}  // namespace

std::string ManPage(const std::vector<Command>& commands, const std::vector<FlagInfo>& flags,
                    const std::string& version) {
  const Command& root = commands.front();
  std::string title = root.Name();
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The ".TH" fields are title, section, an empty date, program with version, and the manual's
  // name. ".nh" turns hyphenation off and ".ad l" aligns text to the left, so names and paths are
  // not split or stretched.
  std::string out = fmt::format(
      ".TH {} 1 \"\" \"{} {}\" \"User Commands\"\n"
      ".nh\n.ad l\n",
      RoffText(title, true), RoffText(root.Name(), true), RoffText(version));
  // The form "name \- description" on one line is what the indexers behind whatis and apropos
  // read.
  out += ".SH NAME\n" + RoffLine(root.Name()) + " \\- " + RoffText(root.shortDescription) + "\n";
  out += SynopsisSection(commands);
  out += DescriptionSection(root);
  out += CommandsSection(commands);
  out += OptionsSection(flags, root.Name());
  out += EnvironmentSection();
  out += FilesSection();
  out += ExitStatusSection();
  out += ExamplesSection();
  return out;
}

}  // namespace ondra::cmd
