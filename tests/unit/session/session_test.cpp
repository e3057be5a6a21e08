/*
 * Saves wizard answers to a session file and loads them back, with the SSH password encrypted on
 * the way out and decrypted on the way in. Both directions take their crypto from outside:
 * SaveSession gets an encrypter, LoadSession a set of hooks that also receives warnings. A
 * password that cannot be handled costs just the password, while a file that is malformed, nested
 * too deeply or under an unexpected name loads nothing. The last case runs the quit filter, which
 * saves the main model's store when a quit message passes through.
 */
#include "wizard/components/kx/utils/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/working_folder.h"
#include "wizard/components/kx/utils/password_crypto.h"

namespace ondra::wizard::session {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using Config = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// A missing key or wrong type fails the test but returns an empty value, so the checks after it
// still run instead of reading through a null pointer.
template <typename T>
T Get(const DataStore& data, const std::string& key) {
  const T* value = DataAs<T>(data, key);
  EXPECT_NE(value, nullptr) << key;
  return value ? *value : T{};
}

class SessionTest : public ondra::testing::WorkingFolder {
 protected:
  void SetUp() override {
    WorkingFolder::SetUp();
    std::filesystem::create_directories("home");
    user_ = {"alice", (folder_ / "home").string()};
    // The hook reads user_ when it is called, not when it is made, so a test can save as one user
    // and load as another by changing the field. It points into the fixture and must not outlive
    // it.
    hooks_.decryptPassword = [this](const std::string& s) { return DecryptPassword(s, user_); };
    hooks_.wizardLog = [this](const std::string& line) { warnings_.push_back(line); };
  }

  PasswordEncrypter Encrypter() const {
    return [this](const std::string& text) { return EncryptPassword(text, user_); };
  }

  DataStore Answers() const {
    // The config entry names the log that receives warnings raised while saving.
    return {{"config", Config{{"OndraLog", "wizard.log"}}},
            {"sshPassword", std::string("pa55")},
            {"sshUser", std::string("root")},
            {"totalSteps", 12},
            {"disaster_recovery_enabled", true},
            {"compiler_hosts", Texts{"c1", "c2"}},
            {"dns_alt_names", Texts{}},
            {"ratio", 0.25}};
  }

  platform::UserIdentity user_;
  SessionHooks hooks_;
  std::vector<std::string> warnings_;
};

TEST_F(SessionTest, RoundTripRestoresAnswersAndPassword) {
  DataStore live = Answers();
  ASSERT_TRUE(SaveSession(live, "kxInstall", kSessionFile, Encrypter()));
  // Saving also writes the workflow into the live store, which is why SaveSession needs a store it
  // can change.
  EXPECT_EQ(Get<std::string>(live, "workflow"), "kxInstall");

  const std::string text = ReadFile(".lastsession");
  EXPECT_THAT(text, HasSubstr("\n\t\"sshPassword_encrypted\": \""));
  EXPECT_THAT(text, Not(HasSubstr("pa55")));
  // The closing quote in the pattern matters: without it the check would also hit
  // "sshPassword_encrypted", which has to be there.
  EXPECT_THAT(text, Not(HasSubstr("\"sshPassword\"")));
  EXPECT_EQ(Permissions(".lastsession"), 0600u);

  auto loaded = LoadSession(".lastsession", hooks_);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Get<std::string>(*loaded, "sshPassword"), "pa55");
  EXPECT_FALSE(loaded->contains("sshPassword_encrypted"));
  EXPECT_EQ(Get<std::string>(*loaded, "workflow"), "kxInstall");
  // An int goes in and a double comes out, since loaded numbers are held as double. Code reading
  // restored answers has to ask for that type.
  EXPECT_EQ(Get<double>(*loaded, "totalSteps"), 12.0);
  EXPECT_EQ(Get<double>(*loaded, "ratio"), 0.25);
  EXPECT_EQ(Get<bool>(*loaded, "disaster_recovery_enabled"), true);
  EXPECT_EQ(Get<Config>(*loaded, "config"), (Config{{"OndraLog", "wizard.log"}}));
  EXPECT_THAT(Get<Texts>(*loaded, "compiler_hosts"), ElementsAre("c1", "c2"));
  EXPECT_TRUE(Get<Texts>(*loaded, "dns_alt_names").empty());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SessionTest, AnotherUsersPasswordIsDroppedAndTheRestKept) {
  DataStore live = Answers();
  ASSERT_TRUE(SaveSession(live, "kxUpgrade", kSessionFile, Encrypter()));
  std::filesystem::create_directories("other");
  // The file was sealed as alice; from here the decrypt hook acts as bob, whose key cannot open
  // it.
  user_ = {"bob", (folder_ / "other").string()};

  auto loaded = LoadSession(".lastsession", hooks_);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->contains("sshPassword"));
  // The sealed form stays in the store when it could not be opened, and is removed only after a
  // successful decryption.
  EXPECT_TRUE(loaded->contains("sshPassword_encrypted"));
  EXPECT_EQ(Get<std::string>(*loaded, "sshUser"), "root");
  EXPECT_EQ(Get<std::string>(*loaded, "workflow"), "kxUpgrade");
  EXPECT_THAT(warnings_, ElementsAre("Warning: Failed to decrypt SSH password from session"));
}

TEST_F(SessionTest, WithoutHooksThePasswordStaysEncrypted) {
  DataStore live = Answers();
  ASSERT_TRUE(SaveSession(live, "", kSessionFile, Encrypter()));
  auto loaded = LoadSession(".lastsession", SessionHooks{});
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->contains("sshPassword"));
  EXPECT_TRUE(loaded->contains("sshPassword_encrypted"));
  EXPECT_EQ(Get<std::string>(*loaded, "workflow"), "");
}

TEST_F(SessionTest, EmptyOrNonTextPasswordIsLeftOut) {
  for (const std::any& password : {std::any(std::string()), std::any(42)}) {
    DataStore live{{"sshPassword", password}, {"sshUser", std::string("root")}};
    ASSERT_TRUE(SaveSession(live, "kxInstall", kSessionFile, Encrypter()));
    const std::string text = ReadFile(".lastsession");
    // This pattern covers both key names, so neither the plain nor the encrypted entry may appear.
    EXPECT_THAT(text, Not(HasSubstr("sshPassword")));
    EXPECT_THAT(text, HasSubstr("sshUser"));
  }
}

TEST_F(SessionTest, EncryptionFailureSavesTheRestAndLogsAWarning) {
  DataStore live = Answers();
  // The return type is spelled out so that the failure converts to the Result an encrypter must
  // return.
  auto failing = [](const std::string&) -> Result<std::string> { return Fail("no key"); };
  ASSERT_TRUE(SaveSession(live, "kxInstall", kSessionFile, failing));
  const std::string text = ReadFile(".lastsession");
  EXPECT_THAT(text, Not(HasSubstr("sshPassword")));
  EXPECT_THAT(text, HasSubstr("\"sshUser\": \"root\""));
  EXPECT_THAT(ReadFile("wizard.log"), HasSubstr(" Warning: Failed to encrypt password\n"));
}

TEST_F(SessionTest, BadFilesLoadNothing) {
  // The last three are valid JSON but not objects, and a session has to be an object.
  const std::pair<const char*, const char*> cases[] = {
      {"empty", ""},       {"not json", "sshUser: root"}, {"truncated", "{\"sshUser\": \"ro"},
      {"array", "[1, 2]"}, {"text", "\"hello\""},         {"null", "null"},
  };
  for (const auto& [name, content] : cases) {
    Write(".lastsession", content);
    EXPECT_FALSE(LoadSession(".lastsession", hooks_)) << name;
  }
  std::filesystem::remove(".lastsession");
  EXPECT_FALSE(LoadSession(".lastsession", hooks_)) << "missing";
}

// The record itself is the first level.
std::string NestedRecord(std::size_t depth) {
  // The record counts as one level and the arrays supply the rest: depth 3 gives "deep":[[]].
  // Depth must be at least 2, because with 1 nothing would follow the colon and the text would not
  // be JSON.
  return R"({"sshUser":"root","deep":)" + std::string(depth - 1, '[') +
         std::string(depth - 1, ']') + "}";
}

TEST_F(SessionTest, NestingBeyondSixtyFourLevelsLoadsNothingAndNeverCrashes) {
  Write(".lastsession", NestedRecord(64));
  auto loaded = LoadSession(".lastsession", hooks_);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Get<std::string>(*loaded, "sshUser"), "root");
  // 65 is the first depth past the limit; 50,000 is deep enough to threaten the stack of a parser
  // that recurses per level.
  for (std::size_t depth : {std::size_t{65}, std::size_t{50'000}}) {
    Write("data/fail_install_1.json", NestedRecord(depth));
    EXPECT_FALSE(LoadSession("data/fail_install_1.json", hooks_)) << depth;
  }
}

TEST_F(SessionTest, OnlySessionAndRunRecordsAreRead) {
  std::filesystem::create_directories("data");
  const std::string record = "{\"primary_host\": \"p1\"}";
  // All four files hold the same valid record, so whether one loads depends on its path alone.
  // "lastsession" fails for lack of the leading dot.
  for (const char* path : {"data/notes.json", "data/success_install_1.json",
                           "data/fail_upgrade_2.json", "lastsession"}) {
    Write(path, record);
  }
  EXPECT_FALSE(LoadSession("./data/notes.json", hooks_));
  EXPECT_FALSE(LoadSession("lastsession", hooks_));
  EXPECT_EQ(
      Get<std::string>(LoadSession("data/success_install_1.json", hooks_).value(), "primary_host"),
      "p1");
  EXPECT_EQ(
      Get<std::string>(LoadSession("data/fail_upgrade_2.json", hooks_).value(), "primary_host"),
      "p1");
}

TEST_F(SessionTest, WrongTypesNeitherCrashNorLoseAnswers) {
  Write(".lastsession", R"({
	"compiler_hosts": ["c1", 7, null, "c2", {"a": 1}],
	"config": "not a map",
	"dns_alt_names": "single.example",
	"sshPassword_encrypted": 12,
	"sshUser": "root",
	"nested": {"list": [1, "x"], "flag": false},
	"nothing": null
})");
  auto loaded = LoadSession(".lastsession", hooks_);
  ASSERT_TRUE(loaded);
  // Items that are not text are dropped and the order of the rest is kept.
  EXPECT_THAT(Get<Texts>(*loaded, "compiler_hosts"), ElementsAre("c1", "c2"));
  // A "config" that is no map would name no wizard log: the live one stays.
  EXPECT_FALSE(loaded->contains("config"));
  // A lone text is not wrapped into a list, so readers of this key can meet either type.
  EXPECT_EQ(Get<std::string>(*loaded, "dns_alt_names"), "single.example");
  // A number cannot be a sealed password, so it is kept as it is and no decryption is tried; the
  // empty warning list at the end confirms that.
  EXPECT_EQ(Get<double>(*loaded, "sshPassword_encrypted"), 12.0);
  EXPECT_FALSE(loaded->contains("sshPassword"));
  EXPECT_EQ(Get<std::string>(*loaded, "sshUser"), "root");
  auto nested = Get<std::map<std::string, std::any>>(*loaded, "nested");
  EXPECT_EQ(std::any_cast<bool>(nested.at("flag")), false);
  // Unlike compiler_hosts above, this inner list keeps both items, the number included, as untyped
  // values.
  EXPECT_EQ(std::any_cast<std::vector<std::any>>(nested.at("list")).size(), 2u);
  // A JSON null keeps its key but holds no value, so contains is true while a typed read finds
  // nothing.
  EXPECT_FALSE(loaded->at("nothing").has_value());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SessionTest, ConfigKeepsOnlyItsTextEntries) {
  Write(".lastsession", R"({"config": {"OndraLog": "old.log", "level": 3, "x": null}})");
  auto loaded = LoadSession(".lastsession", hooks_);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Get<Config>(*loaded, "config"), (Config{{"OndraLog", "old.log"}}));
}

TEST_F(SessionTest, InstalledHooksAreUsedByDefault) {
  DataStore live = Answers();
  ASSERT_TRUE(SaveSession(live, "kxInstall", kSessionFile, Encrypter()));
  InstallSessionHooks(hooks_);
  auto loaded = LoadSession(".lastsession");
  // Installed hooks outlast the test and point into this fixture, so they are cleared before the
  // first assertion that could end the test early.
  InstallSessionHooks({});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Get<std::string>(*loaded, "sshPassword"), "pa55");
}

TEST_F(SessionTest, DefaultHooksWarnInTheNamedLog) {
  // Four base64 characters carry three bytes, fewer than the 12-byte nonce, so opening fails
  // whichever account runs the test.
  Write(".lastsession", R"({"sshPassword_encrypted": "AAAA", "sshUser": "root"})");
  auto loaded = LoadSession(".lastsession", DefaultSessionHooks("run.log"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Get<std::string>(*loaded, "sshUser"), "root");
  EXPECT_THAT(ReadFile("run.log"),
              HasSubstr(" Warning: Failed to decrypt SSH password from session\n"));
}

// A stand-in for the engine's main model: the filter only needs its store.
struct FakeMain {
  DataStore data;
  std::string workflow;
  tui::Cmd Init() { return {}; }
  std::pair<FakeMain, tui::Cmd> Update(const tui::Msg&) { return {*this, {}}; }
  std::string View() const { return {}; }
};
// A model without a store: ViewOf returns an empty view for it, and a quit then has nothing to
// save.
struct OtherScreen {
  tui::Cmd Init() { return {}; }
  std::pair<OtherScreen, tui::Cmd> Update(const tui::Msg&) { return {*this, {}}; }
  std::string View() const { return {}; }
};

// The view points at the model's own store rather than a copy, so what the save adds to it is seen
// in the model afterwards.
SessionView ViewOf(tui::Model& model) {
  auto* main = model.As<FakeMain>();
  return main ? SessionView{&main->data, main->workflow} : SessionView{};
}

TEST_F(SessionTest, QuitFilterSavesOnQuitOnlyAndPassesEveryMessage) {
  auto filter = QuitFilter(ViewOf, "saved/session.json");
  tui::Model main(FakeMain{{{"sshUser", std::string("root")}}, "kxInstall"});
  tui::Model other(OtherScreen{});

  auto key = filter(main, tui::KeyMsg{.key = "enter", .text = ""});
  EXPECT_NE(tui::MsgAs<tui::KeyMsg>(key), nullptr);
  EXPECT_FALSE(std::filesystem::exists("saved/session.json"));

  auto quitOther = filter(other, tui::QuitMsg{});
  EXPECT_NE(tui::MsgAs<tui::QuitMsg>(quitOther), nullptr);
  EXPECT_FALSE(std::filesystem::exists("saved/session.json"));

  auto quit = filter(main, tui::QuitMsg{});
  EXPECT_NE(tui::MsgAs<tui::QuitMsg>(quit), nullptr);
  EXPECT_EQ(ReadFile("saved/session.json"),
            "{\n\t\"sshUser\": \"root\",\n\t\"workflow\": \"kxInstall\"\n}");
  // The workflow came from the view's second field and was written back into the model's store by
  // the save.
  EXPECT_EQ(Get<std::string>(main.As<FakeMain>()->data, "workflow"), "kxInstall");
}

}  // namespace
}  // namespace ondra::wizard::session
