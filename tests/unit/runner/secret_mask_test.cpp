/*
 * Checks that passwords are hidden in three kinds of text: JSON parameters, command-line arguments
 * and lines printed by the tool. MaskParams and MaskArguments hide values by where they stand,
 * under a key or after an option. SecretsOfArguments instead collects the values, and
 * MaskKnownSecrets looks for them in free text, wherever they occur. The tables pair an input with
 * its exact expected result, so they also pin down what must stay unchanged.
 */
#include "utils/secret_mask.h"

#include <gtest/gtest.h>

namespace ondra::utils {
namespace {

// One row for MaskParams: the text given and the exact text expected back.
struct MaskCase {
  const char* name;
  std::string params;
  std::string masked;
};

// GoogleTest finds this by its name and argument type and prints the case name on failure in place
// of the struct's raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class MaskParamsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskParamsTest, HidesTheConsolePassword) {
  EXPECT_EQ(MaskParams(GetParam().params), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskParamsTest,
    ::testing::Values(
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
        MaskCase{"KeyThatOnlyStartsLikeIt", R"({"console_password2":"x","console_passwor":"y"})",
                 R"({"console_password2":"x","console_passwor":"y"})"},
        MaskCase{"KeyWithAnEscapedQuoteIsAnotherKey", R"({"x\"console_password":"x"})",
                 R"({"x\"console_password":"x"})"},
        MaskCase{"ObjectOrListValue", R"({"console_password":{"a":["}",1]},"b":[1, 2]})",
                 R"({"console_password":"********","b":[1, 2]})"},
        MaskCase{"InsideAList", R"([{"console_password":"x"}, {"console_password" : null}])",
                 R"([{"console_password":"********"}, {"console_password" : "********"}])"},
        MaskCase{"NumbersAndOrderKeptAsWritten",
                 R"({"z":1.50,"console_password":"x","a":1e3,"d":12345678901234567890})",
                 R"({"z":1.50,"console_password":"********","a":1e3,"d":12345678901234567890})"},
        MaskCase{"NoPasswordAtAll", "  {\"a\" : [ ]}\n", "  {\"a\" : [ ]}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Broken text gives no sure end for a value, so none of it is shown.
TEST(MaskParams, ShowsNothingOfTextThatIsNotValidJson) {
  const std::string password = "Hunter2";
  // The rows break the text in different ways, and one bad spot is enough to hide all of it,
  // including harmless members such as primary_host. The last row has balanced brackets and is
  // refused for its depth alone: 64 lists inside one object make 65 levels.
  const std::pair<const char*, std::string> cases[] = {
      {"key as value", R"({"primary_host":"h1","console_password":"console_password":"Hunter2"})"},
      {"text before the value", R"({"console_password":x"console_password" :"Hunter2"})"},
      {"no colon", R"({"console_password" "Hunter2"})"},
      {"single quotes", R"({'console_password':'Hunter2'})"},
      {"unterminated value", R"({"console_password":"Hunter2)"},
      {"missing closing brace", R"({"console_password":"x","y":"Hunter2")"},
      {"trailing comma", R"({"console_password":"Hunter2",})"},
      {"invalid escape", R"({"console_password":"Hunt\qer2"})"},
      {"control character", "{\"console_password\":\"Hunter2\x01\"}"},
      {"invalid UTF-8", "{\"console_password\":\"Hunter2\xff\"}"},
      {"nested too deep", "{\"console_password\":\"Hunter2\",\"x\":" + std::string(64, '[') +
                              std::string(64, ']') + "}"},
  };
  for (const auto& [name, text] : cases) {
    // The mask stands here without quotes, since it replaces the whole text and not a value within
    // it.
    EXPECT_EQ(MaskParams(text), "********") << name;
  }
}

TEST(MaskArguments, HidesPasswordAndParamsSecrets) {
  // Covers a password given as the next argument and one joined by an equals sign. The option
  // names and the other arguments keep their places, so the masked list still shows which command
  // was run.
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

TEST(MaskArguments, ParamsGivenWithAnEqualsSignAreMaskedToo) {
  // The part after the equals sign follows the same rules as separate parameters: valid JSON loses
  // just the password, while broken text is replaced whole behind the kept "--params=".
  EXPECT_EQ(MaskArguments({R"(--params={"console_password":"pw"})", "--params=broken\"pw"}),
            (std::vector<std::string>{R"(--params={"console_password":"********"})",
                                      "--params=********"}));
}

TEST(MaskArguments, PasswordAsLastArgumentIsSafe) {
  // With nothing after --password there is no value to hide, and the list must come back with the
  // same length.
  EXPECT_EQ(MaskArguments({"--user", "--password"}),
            (std::vector<std::string>{"--user", "--password"}));
}

// The order matters to a caller that replaces the secrets one after another. With "1.50" and
// "1.5", taking the shorter first would turn 1.50 into ********0 and leave a trace of the
// password.
TEST(SecretsOfArguments, EveryPasswordInEveryFormLongestFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> secrets;
  };
  // In "written with escapes" the password decodes to a"bc, which is 4 characters long. It is
  // expected in four forms of 13, 10, 5 and 4 characters: the written text escaped once more, the
  // written text, the decoded text escaped for JSON, and the decoded text itself.
  const Case cases[] = {
      {"none", {"plan", "run", "--params", R"({"primary_host":"h"})", "--user", "pw"}, {}},
      {"after --password and in --params",
       {"--params", R"({"console_password":"cpw", "x":{"console_password":"deep"}})", "--password",
        "spw1"},
       {"deep", "spw1", "cpw"}},
      {"with = signs",
       {R"(--params={"console_password":"cpw"})", "--password=spw1"},
       {"spw1", "cpw"}},
      {"written with escapes",
       {"--params", R"({"console_password":"a\"b\u0063"})"},
       // as written, written inside a string, and decoded with its forms
       {R"(a\\\"b\\u0063)", R"(a\"b\u0063)", R"(a\"bc)", R"(a"bc)"}},
      {"beyond ASCII", {"--password", "p\u00e9"}, {"p\\u00e9", "p\u00e9"}},
      {"a number, as written and as written again",
       {"--params", R"({"console_password":1.50})"},
       {"1.50", "1.5"}},
      {"a whole number written with a point",
       {"--params", R"({"console_password":7.0})"},
       {"7.0", "7"}},
      {"a list is masked, never searched for", {"--params", R"({"console_password":[1]})"}, {}},
      {"broken parameters carry nothing", {"--params", R"({"console_password":"x)"}, {}},
      {"password as the last argument", {"--password"}, {}},
  };
  // Vectors compare element by element, so a wrong order or a duplicate fails as well as a missing
  // secret.
  for (const auto& c : cases) EXPECT_EQ(SecretsOfArguments(c.args), c.secrets) << c.name;
}

// A tool's output line may spell the password with any JSON escapes, in any
// mix, and inside a string that holds JSON itself: decoded, it is the
// password all the same, and so it is masked.
TEST(MaskKnownSecrets, FindsThePasswordInEveryJsonSpelling) {
  struct Case {
    const char* name;
    std::string password;
    std::string line;
    std::string masked;
  };
  const Case cases[] = {
      {"as it is", "p&ss", R"(connecting with p&ss)", "connecting with ********"},
      {"ampersand as Go writes it", "p&ss", R"({"password":"p\u0026ss"})",
       R"({"password":"********"})"},
      {"upper-case hex", "p&ss", R"({"password":"p\u0026SS","x":"p\u0026ss"})",
       R"({"password":"p\u0026SS","x":"********"})"},
      {"every character escaped", "p&ss", R"("\u0070\u0026\u0073\u0073")", R"("********")"},
      {"mixed escapes", "a\"b/c", R"(said "a\u0022b\/c" twice: "a\"b\u002fc")",
       R"(said "********" twice: "********")"},
      {"beyond ASCII and a surrogate pair", "pé😀", R"(["p\u00e9\ud83d\ude00"])", R"(["********"])"},
      {"inside a string that holds JSON", "p&ss",
       R"({"request":"{\"console_password\":\"p\\u0026ss\"}"})",
       R"({"request":"{\"console_password\":\"********\"}"})"},
      {"in a failure message", "s3cret-ssh", R"(Error: failed for s3cret\u002dssh on host)",
       "Error: failed for ******** on host"},
      {"text around an escape that spells no password is kept", "p&ss",
       R"({"a":"x\u0026y","b":"\ud83d alone","c":"\q"})",
       R"({"a":"x\u0026y","b":"\ud83d alone","c":"\q"})"},
      {"a number", "12345", R"({"console_password":12345})", R"({"console_password":********})"},
  };
  // The mask replaces just the matched characters and adds no quotes, so the bare number 12345
  // becomes a bare ********, unlike the quoted mask that MaskParams writes.
  for (const auto& c : cases) {
    EXPECT_EQ(MaskKnownSecrets(c.line, SecretForms(c.password)), c.masked) << c.name;
  }
}

// A number in the parameters is searched for as the tool may print it.
TEST(MaskKnownSecrets, ANumericConsolePasswordIsSearchedFor) {
  // Joins the two steps: 90210.0 has to be searched for as 90210 too. Were the shorter form
  // replaced first, the second number in the line would end up as ********.0.
  auto secrets = SecretsOfArguments({"--params", R"({"console_password":90210.0})"});
  EXPECT_EQ(MaskKnownSecrets(R"(params {"console_password":90210} and 90210.0)", secrets),
            R"(params {"console_password":********} and ********)");
}

}  // namespace
}  // namespace ondra::utils
