/*
 * Pins down in tables how the path helpers join a name to a folder, go up one level and find a
 * path's root. Results use '/', have no doubled slashes, and end in a slash only when they are a
 * root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/directory.h"

namespace ondra::platform {
namespace {

// The picker builds every path it lists and selects with these two.
TEST(PickerPathsTest, JoinCleansTheResult) {
  // ".." removes the element before it, as "a/b" with "../c" gives "a/c", but cannot climb above
  // "/". An empty folder adds no slash, so the name stays relative.
  struct Case {
    std::string folder, name, joined;
  };
  const std::vector<Case> cases = {
      {".", "a", "a"},         {"/home/u", ".ssh", "/home/u/.ssh"},
      {"/", "etc", "/etc"},    {"a/b", "../c", "a/c"},
      {"a//b/", "c", "a/b/c"}, {"..", "x", "../x"},
      {"/", "..", "/"},        {"", "a", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
}

// The path is cleaned before its last element is dropped: "a/b/" gives "a", and "a/.." is first
// reduced to ".", which is its own parent. This works on the text alone, so "../.." becomes "..",
// not a higher folder.
TEST(PickerPathsTest, ParentDropsTheLastElement) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/u/.ssh", "/home/u"},
      {"/home", "/"},
      {"/", "/"},
      {".", "."},
      {"a", "."},
      {"a/b/", "a"},
      {"..", "."},
      {"../..", ".."},
      {"../x", ".."},
      {"a/..", "."},
  };
  for (const auto& [path, parent] : cases) EXPECT_EQ(ParentPath(path), parent) << path;
  EXPECT_EQ(PathRoot("/home/u"), "/");
  EXPECT_EQ(PathRoot("home/u"), "");
}

#ifdef _WIN32
// The home folder comes from the system with '\'; going up stops at the
// drive, never at the current folder.
TEST(PickerPathsTest, WindowsDrivesAndBackslashes) {
  const std::vector<std::pair<std::string, std::string>> joins = {
      {"C:\\Users\\u", "C:/Users/u/.ssh"}, {"C:\\", "C:/.ssh"}, {"C:/..", "C:/.ssh"}};
  for (const auto& [folder, joined] : joins) EXPECT_EQ(JoinPath(folder, ".ssh"), joined) << folder;
  const std::vector<std::pair<std::string, std::string>> parents = {
      {"C:\\Users\\u", "C:/Users"},
      {"C:\\Users", "C:/"},
      {"C:\\", "C:/"},
      {"\\\\server\\share", "//server"},
  };
  for (const auto& [path, parent] : parents) EXPECT_EQ(ParentPath(path), parent) << path;
  EXPECT_EQ(PathRoot("C:/Users"), "C:/");
  // With no slash after the colon, Windows takes the path as relative to that drive's current
  // folder, so it has no root.
  EXPECT_EQ(PathRoot("C:Users"), "");
}
#endif

}  // namespace
}  // namespace ondra::platform
