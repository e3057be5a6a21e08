#include "utils/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using namespace ondra::testing;

// Sizes around the first read of a file whose size is unknown (64 KiB) and
// the empty file, each read whole.
TEST(ReadFileTest, ReadsARegularFileWhole) {
  TempFolder temp;
  for (std::size_t size : {0, 1, 7, 65'535, 65'536, 65'537, 300'001}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
    WriteText(temp.path() / "file", content);
    auto read = RealFileSystem().ReadFile(temp / "file");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(*read, content) << size << " bytes";
  }
}

// Files whose recorded size says nothing of their content are read to their
// end all the same: devices, and the system's own files, which say size 0
// and give their content a few kilobytes per read.
TEST(ReadFileTest, ReadsFilesWithoutAMeaningfulSizeToTheirEnd) {
  auto mappings = RealFileSystem().ReadFile("/proc/self/smaps");
  ASSERT_TRUE(mappings) << mappings.error().message();
  EXPECT_THAT(*mappings, HasSubstr("[stack]"));
  EXPECT_THAT(*mappings, HasSubstr("[vdso]"));
  EXPECT_EQ(RealFileSystem().ReadFile("/dev/null").value(), "");
}

// A name of plain elements takes the quick road; every name gives what
// JoinPath gives.
TEST(FolderPathsTest, JoinsAsJoinPathDoes) {
  for (const std::string folder :
       {"/tmp/project", "/tmp/project/", "rel/./x/..", ".", "", "/", "../up"}) {
    FolderPaths paths(folder);
    for (const std::string name : {"VERSION", "a/b/c.txt", "a//b", "./a", "a/./b", "a/../b", "../x",
                                   "a/", "/abs/x", "...", ".hidden/x", ""}) {
      EXPECT_EQ(paths.Join(name), JoinPath(folder, name)) << folder << " + " << name;
    }
  }
}

}  // namespace
}  // namespace ondra::utils
