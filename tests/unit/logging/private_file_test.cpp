// Log files and partial downloads are opened with platform::OpenOwnFile (and
// OpenPrivateForAppend): never through a symlink planted under their name,
// and only when they are regular files of the current user.

#include "platform/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/working_folder.h"

namespace ondra::platform {
namespace {

namespace fs = std::filesystem;
using PrivateFileTest = ondra::testing::WorkingFolder;

// Serves both tests of refused files: one compares the errno, the other the message.
struct Planted {
  std::string name;
  std::function<void()> plant;  // puts something under the name "x.log"
  int code;                     // errno OpenPrivateForAppend gives
  std::string why;              // OpenOwnFile's reason
};

std::vector<Planted> PlantedThings() {
  return {
      {"a link to a file", [] { fs::create_symlink("target", "x.log"); }, ELOOP,
       "it is a symbolic link"},
      {"a link to nothing", [] { fs::create_symlink("missing", "x.log"); }, ELOOP,
       "it is a symbolic link"},
      {"a named pipe", [] { ASSERT_EQ(::mkfifo("x.log", 0600), 0); }, EINVAL,
       "it is not a regular file"},
      {"a folder", [] { fs::create_directory("x.log"); }, EISDIR, ""},
      {"another user's file",
       [] {
         // The temporary stream closes at the end of this statement, so the text is in the file
         // before its owner changes.
         std::ofstream("x.log") << "theirs";
         ASSERT_EQ(::chown("x.log", 65534, 65534), 0);
       },
       EPERM, "it belongs to another user"},
  };
}

TEST_F(PrivateFileTest, WhatIsNotARegularFileOfThisUserIsRefusedUntouched) {
  for (const auto& access : {OwnFileAccess::Read, OwnFileAccess::Append, OwnFileAccess::Truncate}) {
    for (const auto& c : PlantedThings()) {
      if (c.code == EPERM && ::geteuid() != 0) continue;  // only root can give a file away
      SCOPED_TRACE(c.name + " opened as " + std::to_string(static_cast<int>(access)));
      // Clears what the previous case planted, since making a link or pipe fails if the name
      // exists. remove_all deletes a link itself, not what it points to.
      fs::remove_all("x.log");
      // A link that was followed would show here: Truncate would empty this file.
      Write("target", "precious");
      c.plant();
      auto opened = OpenOwnFile("x.log", access);
      ASSERT_FALSE(opened);
      // The folder case has an empty reason, so there only the failure itself is checked.
      if (!c.why.empty()) {
        EXPECT_EQ(opened.error().message(), "open x.log: " + c.why);
      }
      EXPECT_EQ(ReadFile("target"), "precious");
      // Opening through the dangling link with creation allowed would have made this file.
      EXPECT_FALSE(fs::exists("missing"));
      if (c.code == EPERM) {
        EXPECT_EQ(ReadFile("x.log"), "theirs");
      }
    }
  }
}

TEST_F(PrivateFileTest, ALogPlantedAsSomethingElseIsNeverWrittenThrough) {
  for (const auto& c : PlantedThings()) {
    if (c.code == EPERM && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.name);
    fs::remove_all("x.log");
    Write("target", "precious");
    c.plant();
    // Cleared so that a value left by an earlier call cannot pass for the expected one.
    errno = 0;
    std::FILE* file = OpenPrivateForAppend("x.log");
    EXPECT_EQ(file, nullptr);
    if (file != nullptr) std::fclose(file);
    EXPECT_EQ(errno, c.code);
    EXPECT_EQ(ReadFile("target"), "precious");
    EXPECT_FALSE(fs::exists("missing"));
  }
}

TEST_F(PrivateFileTest, OwnFilesAreCreatedPrivateAppendedAndEmptied) {
  std::FILE* file = OpenPrivateForAppend("x.log");
  ASSERT_NE(file, nullptr);
  std::fputs("one\n", file);
  std::fclose(file);
  EXPECT_EQ(Permissions("x.log"), 0600u);
  // The second open must keep the first line, so the file ends up with both.
  file = OpenPrivateForAppend("x.log");
  ASSERT_NE(file, nullptr);
  std::fputs("two\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadFile("x.log"), "one\ntwo\n");

  auto read = OpenOwnFile("x.log", OwnFileAccess::Read);
  ASSERT_TRUE(read) << read.error().message();
  // Three of the eight bytes are read, and the string below is built with an explicit length.
  char first[4] = {};
  EXPECT_EQ(std::fread(first, 1, 3, *read), 3u);
  EXPECT_EQ(std::string(first, 3), "one");
  std::fclose(*read);

  auto emptied = OpenOwnFile("x.log", OwnFileAccess::Truncate);
  ASSERT_TRUE(emptied) << emptied.error().message();
  // If the old text had not been emptied, writing "new" over its start would leave "new\ntwo\n".
  std::fputs("new", *emptied);
  std::fclose(*emptied);
  EXPECT_EQ(ReadFile("x.log"), "new");

  // A folder on the way may well be a link.
  fs::create_directory("real");
  // The refusal of links concerns the last part of the path: "x.log" as a link is turned down, but
  // "linked/y.log" goes through the link and lands in "real".
  fs::create_directory_symlink("real", "linked");
  file = OpenPrivateForAppend("linked/y.log");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(fs::exists("real/y.log"));
}

}  // namespace
}  // namespace ondra::platform
