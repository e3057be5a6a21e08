/*
 * Checks three decisions about Windows files that take plain values and so need no real file:
 * whether a name is a single entry of its folder, whether a reparse tag makes a file a link, and
 * whether a file's owner is acceptable. Each is a table or a short list of inputs with the
 * expected answer.
 */
#include "platform/windows_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ondra::platform {
namespace {

TEST(WindowsNames, OnlyANameThatIsOneEntryOfItsFolderIsTaken) {
  // Device names are refused in either case and with any extension, as only the part before the
  // first dot counts: nul.txt is refused, x.con is taken. COM takes a single digit, so COM10 is an
  // ordinary name, while the superscript one in the COM\xC2\xB9 row counts as a digit.
  const std::pair<std::string, bool> cases[] = {
      {"tarrow-project.yaml", true},
      {".TProject", true},
      {"plans", true},
      {"päräms.json", true},
      {"console.log", true},
      {"COM10", true},
      {"LPT", true},
      {"nul-and-void", true},
      {"x.con", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a\\b", false},
      {"a/b", false},
      {"C:x", false},
      {"file:stream", false},
      {"CON", false},
      {"con", false},
      {"NUL", false},
      {"nul.txt", false},
      {"AUX.txt", false},
      {"aux.tar.gz", false},
      {"PRN", false},
      {"COM1", false},
      {"com9.log", false},
      {"LPT0", false},
      {"COM\xC2\xB9", false},
      {"CONIN$", false},
      {"conout$.x", false},
      {"NUL .txt", false},
      {"name.", false},
      {"name ", false},
      {"name. .", false},
      {"a<b", false},
      {"a>b", false},
      {"a|b", false},
      {"a?b", false},
      {"a*b", false},
      {"a\"b", false},
      {"tab\there", false},
      {std::string("nul\0x", 5), false},
  };
  for (const auto& [name, taken] : cases) EXPECT_EQ(IsOneWindowsEntry(name), taken) << name;
}

TEST(WindowsNames, OnlyATagStandingForAnotherNameIsALink) {
  struct Case {
    const char* what;
    std::uint32_t attributes;
    std::uint32_t tag;
    bool link;
  };
  constexpr std::uint32_t kDirectory = 0x10;
  // What decides is bit 0x20000000 of the tag: 0xA000000C has it, 0x80000013 and 0x9000001A do
  // not. The attribute must be set as well, or the tag means nothing.
  const Case cases[] = {
      {"symbolic link", kReparsePointAttribute, 0xA000000C, true},
      {"junction", kReparsePointAttribute | kDirectory, 0xA0000003, true},
      {"WSL link", kReparsePointAttribute, 0xA000001D, true},
      {"deduplicated file", kReparsePointAttribute, 0x80000013, false},
      {"cloud file", kReparsePointAttribute, 0x9000001A, false},
      {"app execution alias", kReparsePointAttribute, 0x8000001B, false},
      {"WIM-backed file", kReparsePointAttribute, 0x80000008, false},
      {"plain file", 0x20, 0, false},
      {"tag left over without the attribute", 0x20, 0xA000000C, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNameSurrogate(c.attributes, c.tag), c.link) << c.what;
}

TEST(WindowsNames, AVolumeWithoutOwnersOwnsNothingOfAnotherUser) {
  // Only one combination is refused: the volume keeps owners and the owner does not match.
  EXPECT_TRUE(OwnerAccepted(true, true));
  EXPECT_FALSE(OwnerAccepted(true, false));
  EXPECT_TRUE(OwnerAccepted(false, false));  // FAT, exFAT
  EXPECT_TRUE(OwnerAccepted(false, true));
}

}  // namespace
}  // namespace ondra::platform
