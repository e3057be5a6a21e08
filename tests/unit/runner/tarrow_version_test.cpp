// The installed tool's version: read within a time limit, checked against the
// supported range, and a refusal logged once however often it is asked.

#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "unit/runner/simulator_env.h"
#include "utils/check_dependencies.h"

namespace ondra::utils {
namespace {

using testing::HasSubstr;

class TarrowVersion : public testing_support::SimulatorEnv {};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(TarrowVersion, TheSupportedRangeFromItsEdges) {
  struct Case {
    const char* version;
    bool supported;
  };
  const Case cases[] = {
      {"3.16.9", false},
      {"3.17.0", true},
      {"5.9.9", true},
      {"6.0.0", false},
      // The tool's output, white space and all.
      {" 4.0.0\n", true},
  };
  for (const auto& c : cases) {
    platform::SetEnv("TARROW_SIM_VERSION", c.version, true);
    const std::string version = GetTarrowVersion();
    EXPECT_EQ(IsTarrowVersionSupported(version), c.supported) << c.version;
    EXPECT_EQ(CheckTarrowVersion().has_value(), c.supported) << c.version;
  }
  // A refused version is logged at error level with the range, once for
  // each version, however often the screens ask; one too new is not told
  // to upgrade.
  const std::pair<const char*, const char*> refusals[] = {
      {"3.16.9",
       "Tarrow version 3.16.9 is not supported. Please upgrade to version 3.17.0 up to but not "
       "including 6.0.0."},
      {"6.0.0",
       "Tarrow version 6.0.0 is not supported: it is newer than this Ondra works with. Please "
       "install a Tarrow version from 3.17.0 up to but not including 6.0.0, or an Ondra that "
       "supports Tarrow 6.0.0."},
  };
  for (const auto& [refused, message] : refusals) {
    EXPECT_EQ(Count(Log(), message), 1u) << Log();
    EXPECT_FALSE(IsTarrowVersionSupported(refused));
  }
  EXPECT_EQ(Count(Log(), "6.0.0 is not supported. Please upgrade"), 0u) << Log();
  EXPECT_EQ(Count(Log(), "Tarrow version 3.16.9 is not supported"), 1u) << Log();
}

TEST_F(TarrowVersion, AToolThatNeverAnswersIsEndedAtTheLimit) {
  platform::SetEnv("TARROW_SIM_VERSION_HANG", "1", true);
  EXPECT_EQ(GetTarrowVersion(std::chrono::milliseconds(100)), "");
  auto checked = CheckTarrowVersion(std::chrono::milliseconds(100));
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().message(),
            "cannot read the Tarrow version: tarrow did not end within 100 ms. Ondra works with "
            "Tarrow 3.17.0 up to but not including 6.0.0.");
}

TEST_F(TarrowVersion, AMissingToolHasNoVersion) {
  std::filesystem::create_directories(dir_ / "empty");
  UsePath((dir_ / "empty").string());
  EXPECT_EQ(GetTarrowVersion(), "");
  auto checked = CheckTarrowVersion();
  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().message(), HasSubstr("cannot read the Tarrow version: "));
}

}  // namespace
}  // namespace ondra::utils
