/*
 * Runs the shared host-name checks on the database server's screen and adds a check on the order
 * of its messages. The factory is passed on so that each case starts with an empty field.
 */
#include "wizard/components/kx/screens/database/texts.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::database {
namespace {

using Model = TextFieldStep;

Model NewModel() { return HostNameScreen(kTexts); }

// The key this host must differ from is left out and stays empty, so the Init check expects a
// single host key in the request.
const testing::HostScreenTexts kExpected = {"primary_postgresql_host", "Install - Database",
                                            "Enter the hostname for your database server:\n",
                                            "kx-db.example.com", true};

TEST(Database, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kExpected);
}

TEST(Database, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kExpected);
}

TEST(Database, Looks) { testing::ExpectLooks<Model>(NewModel, kExpected); }

// The replica step's condition reads the database host: the save must come
// before the move.
TEST(Database, SaveComesBeforeTheMove) {
  Model model = NewModel();
  model = model.Update(ondra::testing::Paste("kx-db.example.com")).first;
  // The messages are compared as an ordered list, so a swap of the two fails.
  EXPECT_EQ(
      testing::Outcome(testing::Press(model, {"enter"})),
      (std::vector<std::string>{"save:primary_postgresql_host,toggled_controls_state", "next"}));
}

}  // namespace
}  // namespace ondra::wizard::screens::database
