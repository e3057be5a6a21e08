#include "utils/secret_mask.h"

#include <gtest/gtest.h>

namespace ondra::utils {
namespace {

struct MaskCase {
  const char* name;
  std::string params;
  std::string masked;
};

class MaskParamsTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskParamsTest, HidesTheConsolePassword) {
  EXPECT_EQ(MaskParams(GetParam().params), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskParamsTest,
    testing::Values(
        MaskCase{"Compact", R"({"a":1,"console_password":"pw","b":2})",
                 R"({"a":1,"console_password":"********","b":2})"},
        MaskCase{"Spaced", "{ \"console_password\" \n:\t \"p w\" }",
                 "{ \"console_password\" \n:\t \"********\" }"},
        MaskCase{"EscapedQuoteInValue", R"({"console_password":"a\"b,c","x":"y"})",
                 R"({"console_password":"********","x":"y"})"},
        MaskCase{"EscapedKey", R"({"console\u005fpassword":"pw"})",
                 R"({"console\u005fpassword":"********"})"},
        MaskCase{"NumberValue", R"({"console_password":12345})",
                 R"({"console_password":"********"})"},
        MaskCase{"NestedAndRepeated", R"({"n":{"console_password":"x"},"console_password":"y"})",
                 R"({"n":{"console_password":"********"},"console_password":"********"})"},
        MaskCase{"ValueThatMentionsTheKeyIsKept", R"({"note":"console_password"})",
                 R"({"note":"console_password"})"},
        MaskCase{"OtherPasswordKeysKept", R"({"ssh_password":"x"})", R"({"ssh_password":"x"})"},
        MaskCase{"BrokenJsonStillMasked", R"({"console_password":"pw",)",
                 R"({"console_password":"********",)"},
        MaskCase{"UnterminatedValue", R"({"console_password":"pw)",
                 R"({"console_password":"********")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskArguments, HidesPasswordAndParamsSecrets) {
  std::vector<std::string> args{"plan",
                                "run",
                                "--params",
                                R"({"console_password":"pw"})",
                                "--password",
                                "hunter2",
                                "--user",
                                "admin",
                                "--password=inline"};
  EXPECT_EQ(MaskArguments(args),
            (std::vector<std::string>{"plan", "run", "--params",
                                      R"({"console_password":"********"})", "--password",
                                      "********", "--user", "admin", "--password=********"}));
}

TEST(MaskArguments, PasswordAsLastArgumentIsSafe) {
  EXPECT_EQ(MaskArguments({"--user", "--password"}),
            (std::vector<std::string>{"--user", "--password"}));
}

}  // namespace
}  // namespace ondra::utils
