/*
 * Builds the manual page in memory from the command list, the flag list and a version, and
 * compares pieces of its roff text. Each test takes the shipped data, some with entries of its own
 * added, and passes it to cmd::ManPage. ManSection then cuts out one section, so a text that turns
 * up elsewhere on the page cannot satisfy a check. The expected strings are exact roff, so a
 * change to the page's markup has to be made here as well.
 */
#include "cmd/man_page.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmd/root.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;

// The text of one section of a page: from its heading to the next.
std::string ManSection(const std::string& page, const std::string& name) {
  const std::string heading = ".SH " + name + "\n";
  auto start = page.find(heading);
  // A missing section reads as empty text, which fails a HasSubstr check but would satisfy a
  // Not(HasSubstr) one standing alone.
  if (start == std::string::npos) return "";
  start += heading.size();
  // For the last section find gives npos, and the count stays so large that substr simply runs to
  // the end of the page.
  return page.substr(start, page.find("\n.SH ", start) - start);
}

std::string ManPageOf(const std::vector<cmd::Command>& commands) {
  return cmd::ManPage(commands, cmd::PersistentFlags(), cmd::kVersion);
}

TEST(ManPage, HasItsSectionsInOrder) {
  const std::string page = ManPageOf(cmd::CommandSet(cmd::kVersion));
  size_t at = 0;
  for (const char* name : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "ENVIRONMENT",
                           "FILES", "EXIT STATUS", "EXAMPLES"}) {
    // Each search starts at the previous heading, so a heading that stands too early is not found.
    // The leading line end keeps the name from matching inside a line.
    auto found = page.find(std::string("\n.SH ") + name + "\n", at);
    ASSERT_NE(found, std::string::npos) << name << " missing or out of order";
    at = found;
  }
}

// A command or a flag added to the data is described without an edit of
// the page's writer.
TEST(ManPage, DescribesWhatTheDataHolds) {
  std::vector<cmd::Command> commands = cmd::CommandSet(cmd::kVersion);
  cmd::Command survey;
  survey.use = "survey [hosts.json]";
  survey.shortDescription = "Survey the hosts";
  survey.longDescription = "Survey every host\nof the file.";
  // Each option is its name, the name of its value and its help. The empty value name of "brief"
  // must give a heading without an argument.
  survey.options = {{"wait-for", "SECONDS", "How long each host has"}, {"brief", "", "One line"}};
  commands.push_back(survey);
  std::vector<cmd::FlagInfo> flags = cmd::PersistentFlags();
  // This flag collects a list through its values member, and the page is expected to add that it
  // may be given more than once.
  flags.push_back({.shorthand = 'q',
                   .name = "quiet-run",
                   .help = "Say less",
                   .values = &cmd::Flags::tarrowArgs,
                   .valueName = "LEVEL"});
  const std::string page = cmd::ManPage(commands, flags, "v9.8.7");

  EXPECT_THAT(page, HasSubstr("\"ondra v9.8.7\""));
  const std::string synopsis = ManSection(page, "SYNOPSIS");
  const std::string described = ManSection(page, "COMMANDS");
  for (const auto& command : commands) {
    // The root command has no name after "ondra", so the pattern below would look for "ondra
    // ondra".
    if (command.use == "ondra") continue;
    EXPECT_THAT(synopsis, HasSubstr("\\fBondra\\fR \\fB" + command.Name() + "\\fR"))
        << command.Name();
    EXPECT_THAT(described, HasSubstr("\\fB" + command.Name() + "\\fR")) << command.Name();
  }
  EXPECT_THAT(synopsis, HasSubstr("\\fBsurvey\\fR [\\fIhosts.json\\fR]"));
  EXPECT_THAT(described, HasSubstr("Survey every host\n.br\nof the file.\n"));
  // Hyphens in option names are written as \- so that they print as the plain minus a user types,
  // and the help text gains its full stop.
  EXPECT_THAT(
      described,
      HasSubstr(".TP\n\\fB\\-\\-wait\\-for\\fR \\fISECONDS\\fR\nHow long each host has.\n"));
  EXPECT_THAT(described, HasSubstr(".TP\n\\fB\\-\\-brief\\fR\nOne line.\n"));

  const std::string options = ManSection(page, "OPTIONS");
  for (const auto& flag : cmd::PersistentFlags()) {
    // The help is compared as it stands in the data, so this holds only while the page has nothing
    // to rewrite in it.
    EXPECT_THAT(options, HasSubstr(flag.help)) << flag.name;
  }
  EXPECT_THAT(options, HasSubstr("\\fB\\-q\\fR, \\fB\\-\\-quiet\\-run\\fR \\fILEVEL\\fR\n"));
  EXPECT_THAT(options, HasSubstr("Say less.\nIt may be given more than once.\n"));
}

// The plan commands cannot do without their parameters file, the check can;
// and the records are named as the wizard writes them.
TEST(ManPage, ShowsWhichFileACommandNeedsAndHowRecordsAreNamed) {
  const std::string page = ManPageOf(cmd::CommandSet(cmd::kVersion));
  const std::string synopsis = ManSection(page, "SYNOPSIS");
  for (std::string name : {"install", "upgrade", "convert", "backup", "restore"}) {
    EXPECT_THAT(synopsis,
                HasSubstr("\\fB" + name + "\\fR \\fIparameters.json\\fR [\\fIoptions\\fR]\n"))
        << name;
  }
  // The brackets stay outside the italics and mark the file as optional, unlike in the five
  // commands above.
  EXPECT_THAT(synopsis, HasSubstr("\\fBcheck\\fR [\\fIparameters.json\\fR]"));
  const std::string files = ManSection(page, "FILES");
  // .BI sets its arguments in bold and italics by turns and joins them without spaces, which reads
  // as success_install_YYYYMMDD_HHMMSS.json.
  EXPECT_THAT(files, HasSubstr(".BI success_install_ YYYYMMDD_HHMMSS .json\n"));
  EXPECT_THAT(files, HasSubstr(".BI fail_install_ YYYYMMDD_HHMMSS .json"));
  EXPECT_THAT(files, ::testing::Not(HasSubstr("success_ run")));
}

// Text from the data never reads as a roff request or escape, and a long
// address can break at its slashes.
TEST(ManPage, WritesTextAsText) {
  struct Case {
    std::string text;
    std::string roff;
  };
  // A dot or quote opens a request only at the start of a line, so \& goes there and the dot
  // inside "a.example" stays bare. A single line end becomes .br, an empty line .PP.
  const Case cases[] = {
      {"a back\\slash", "a back\\eslash\n"},
      {".starts like a request", "\\&.starts like a request\n"},
      {"'starts like one too", "\\&'starts like one too\n"},
      {"first\n.second line", "first\n.br\n\\&.second line\n"},
      {"see https://a.example/b", "see https:/\\:/\\:a.example/\\:b\n"},
      {"one\n\ntwo", "one\n.PP\ntwo\n"},
  };
  for (const auto& c : cases) {
    cmd::Command odd;
    odd.use = "odd";
    odd.longDescription = c.text;
    const std::string described = ManSection(ManPageOf({cmd::RootCmd(), odd}), "COMMANDS");
    // The .RS and .RE around the text pin the whole description, so anything extra before or after
    // it fails too.
    EXPECT_THAT(described, HasSubstr(".RS 4\n" + c.roff + ".RE\n")) << c.text;
  }
}

}  // namespace
}  // namespace ondra::testing
