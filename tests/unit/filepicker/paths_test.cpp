#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/directory.h"

namespace ondra::platform {
namespace {

// The picker builds every path it lists and selects with these two.
TEST(PickerPathsTest, JoinCleansTheResult) {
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
}

}  // namespace
}  // namespace ondra::platform
