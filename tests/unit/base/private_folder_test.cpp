#include "platform/private_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/tool_install.h"

namespace ondra::platform {
namespace {

namespace fs = std::filesystem;

// Sets the variables that name the temporary folder on either system, and
// puts back what they were.
class TemporaryFolderSetting {
 public:
  explicit TemporaryFolderSetting(const std::string& folder) {
    for (const char* name : kNames) {
      saved_.push_back(GetEnv(name));
      SetEnv(name, folder, true);
    }
  }
  ~TemporaryFolderSetting() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        SetEnv(kNames[i], *saved_[i], true);
      } else {
        UnsetEnv(kNames[i]);
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"TMPDIR", "TMP", "TEMP"};
  std::vector<std::optional<std::string>> saved_;
};

// A temporary folder longer than MAX_PATH: Linux takes it, Windows may
// refuse to name it (GetTempPathW gives nothing), and then the answer is an
// error, never a folder made elsewhere (in the drive's root).
TEST(PrivateFolder, IsMadeInTheTemporaryFolderOrNotAtAll) {
  const fs::path base = fs::temp_directory_path() / "ondra-long-temp";
  fs::path deep = base;
  while (deep.string().size() < 320) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  std::string made;
  {
    TemporaryFolderSetting setting(deep.string());
    auto folder = PrivateFolder::Create("ondra-test-");
#ifdef _WIN32
    if (!folder) {
      EXPECT_NE(folder.error().message().find("cannot find the temporary folder"),
                std::string::npos)
          << folder.error().message();
      return;
    }
#endif
    ASSERT_TRUE(folder) << folder.error().message();
    made = folder->Path();
    EXPECT_EQ(fs::path(made).parent_path(), deep);
    EXPECT_TRUE(fs::is_directory(made));
  }
  EXPECT_FALSE(fs::exists(made));
  std::error_code ignored;  // not every C runtime removes a path this long
  fs::remove_all(base, ignored);
}

#ifdef _WIN32

TEST(PrivateFolder, KeptFoldersAreRemovedOnceNothingReadsThem) {
  const fs::path temp = fs::temp_directory_path() / "ondra-kept-test";
  fs::remove_all(temp);
  fs::create_directories(temp);
  TemporaryFolderSetting setting(temp.string());
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  auto plant = [&](const std::string& name, bool written) {
    fs::create_directory(temp / name);
    const fs::path file = temp / name / "package.msi";
    std::ofstream(file) << "package";
    if (!written) fs::last_write_time(file, old);
    return file;
  };
  plant("ondra-kept-done", false);
  plant("ondra-kept-fresh", true);
  const fs::path open = plant("ondra-kept-open", false);
  plant("other-done", false);
  std::ifstream reader(open);  // an installer still reading its package
  ASSERT_TRUE(reader.is_open());
  auto folder = PrivateFolder::Create("ondra-kept-");
  ASSERT_TRUE(folder) << folder.error().message();
  EXPECT_FALSE(fs::exists(temp / "ondra-kept-done"));
  EXPECT_TRUE(fs::exists(temp / "ondra-kept-fresh" / "package.msi"));
  EXPECT_TRUE(fs::exists(open));
  EXPECT_TRUE(fs::exists(temp / "other-done" / "package.msi"));
  reader.close();
  folder = PrivateFolder::Create("ondra-kept-");
  ASSERT_TRUE(folder) << folder.error().message();
  EXPECT_FALSE(fs::exists(temp / "ondra-kept-open"));
  folder = PrivateFolder::Create("unused-");
  fs::remove_all(temp);
}

// Wine keeps no access lists of its own (it shows what the Unix mode bits
// allow), so what is checked here is that the lists are set on the folder
// and the package without error, and that a package that is not there is
// an error naming it; the list itself is WindowsAccess's case.
TEST(PrivateFolder, TheCheckedPackageIsOpenedToTheInstallerService) {
  auto folder = PrivateFolder::Create("ondra-acl-test-");
  ASSERT_TRUE(folder) << folder.error().message();
  std::ofstream(fs::path(folder->Path()) / "package.msi") << "package";
  InstallRequest request;
  request.folder = folder->Path();
  request.packageName = "package.msi";
  auto readable = LetInstallerRead(request);
  EXPECT_TRUE(readable) << readable.error().message();
  request.packageName = "missing.msi";
  readable = LetInstallerRead(request);
  ASSERT_FALSE(readable);
  EXPECT_NE(readable.error().message().find("missing.msi"), std::string::npos);
}

#endif

}  // namespace
}  // namespace ondra::platform
