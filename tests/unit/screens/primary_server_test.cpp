#include "wizard/components/kx/screens/primaryServer/texts.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::primaryServer {
namespace {

using Model = TextFieldStep;

Model NewModel() { return HostNameScreen(kTexts); }

const testing::HostScreenTexts kExpected = {"primary_host", "Install - Primary server",
                                            "Enter the hostname for your primary server:\n",
                                            "kx-primary.example.com", false};

TEST(PrimaryServer, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kExpected);
}

TEST(PrimaryServer, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kExpected);
}

TEST(PrimaryServer, Looks) { testing::ExpectLooks<Model>(NewModel, kExpected); }

// Only the primary-server screen leaves the field unsaved on "ctrl+e" and
// keeps its body unwrapped: a name too long for the line scrolls sideways
// in its field, with the cursor at its end in sight.
TEST(PrimaryServer, LongNameScrollsInsteadOfWrapping) {
  Model model = NewModel();
  model = model.Update(ondra::testing::Paste(std::string(90, 'a') + ".end.example.com")).first;
  std::string view = testing::PlainView(model, {80, 24});
  EXPECT_NE(view.find("end.example.com"), std::string::npos) << view;
  EXPECT_EQ(view.find("aaaa\n"), std::string::npos) << view;
}

}  // namespace
}  // namespace ondra::wizard::screens::primaryServer
