/*
 * Tests how start-up wraps a checker's errors and lays out the project folder. The first tests
 * pass Initialise a checker with a known outcome, while the later ones move into a temporary
 * working directory, because the folder's place follows from the current path.
 */
#include "utils/initialise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"

namespace ondra::utils {
namespace {

using namespace ondra::testing;

class StubChecker : public TarrowProjectChecker {
 public:
  explicit StubChecker(Result<> answer) : answer_(std::move(answer)) {}
  Result<> CheckTarrowProject() override { return answer_; }

 private:
  Result<> answer_;
};

TEST(InitialiseTest, WrapsTheCheckersError) {
  StubChecker failing(Fail("boom"));
  EXPECT_EQ(Initialise(failing).error().message(), "error checking Tarrow project: boom");
  StubChecker passing(Result<>{});
  EXPECT_TRUE(Initialise(passing));
}

TEST(InitialiseTest, CheckerAdapterWrapsTheCheckOnce) {
  auto pather = FixedPather::Failing("boom");
  ProjectFolderChecker checker(pather);
  // The prefix appears twice because the adapter adds it and Initialise adds it again.
  EXPECT_EQ(Initialise(checker).error().message(),
            "error checking Tarrow project: error checking Tarrow project: "
            "error getting Tarrow project path: boom");
}

// Runs in a temporary working directory, restored afterwards.
class WorkingDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::current_path(temp_.path()); }
  // Runs before temp_ is destroyed, so the folder is no longer the working directory when it is
  // removed.
  void TearDown() override { fs::current_path(previous_); }

  fs::path previous_ = fs::current_path();
  TempFolder temp_;
};

TEST_F(WorkingDirectoryTest, PatherPlacesTheFolderInTheWorkingDirectory) {
  WorkingDirectoryPather pather;
  EXPECT_EQ(pather.TProjectPath().value(), (fs::current_path() / ".TProject").string());
}

TEST_F(WorkingDirectoryTest, InitialiseProjectLaysOutTheEmbeddedProject) {
  ASSERT_TRUE(InitialiseProject());
  // Must change along with project/VERSION, newline included.
  EXPECT_EQ(ReadText(temp_.path() / ".TProject" / "VERSION"), "1.1.14\n");
  // A second start finds it intact.
  EXPECT_TRUE(InitialiseProject());
}

}  // namespace
}  // namespace ondra::utils
