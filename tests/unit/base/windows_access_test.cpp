#include "platform/windows_access.h"

#include <gtest/gtest.h>

namespace ondra::platform {
namespace {

TEST(WindowsAccess, APrivateAccessListNamesTheUserAndOnlyTheReadersAskedFor) {
  const std::string user = "S-1-5-21-1004336348-1177238915-682003330-1001";
  EXPECT_EQ(PrivateDacl(user, PrivateReaders::UserAlone), "D:P(A;;FA;;;" + user + ")");
  // The installer service reads the package as SYSTEM: read only, and no
  // one else (no Administrators, no Users, nothing inherited).
  EXPECT_EQ(PrivateDacl(user, PrivateReaders::UserAndSystem),
            "D:P(A;;FA;;;" + user + ")(A;;FR;;;SY)");
}

}  // namespace
}  // namespace ondra::platform
