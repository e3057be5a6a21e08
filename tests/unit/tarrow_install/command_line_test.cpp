// The real ondra binary on a machine without the tool: "install
// --force-tarrow" with no terminal, and the menu and download screen in a
// pseudo-terminal. The package comes from the loopback server; a stand-in
// apt-get "installs" it by copying the tool simulator into a folder on PATH.

#include <fcntl.h>

#include <cctype>
#include <functional>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/terminal.h"
#include "support/build_paths.h"
#include "unit/tarrow_install/tarrow_fixture.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// A status of -1 means that the program could not be started, and a death by signal is given as
// 128 plus the signal's number. The text holds standard output and standard error together.
struct Outcome {
  int status = -1;
  std::string out;
};

class OndraWithoutTool : public TarrowTest {
 protected:
  void SetUp() override {
    TarrowTest::SetUp();
    fs::create_directories(dir_ / "installed");
    std::ofstream(Work() / "params.json") << R"({"primary_host":"a.example.test"})";
    const std::string calls = (dir_ / "calls").string();
    // The stand-in checks that it was handed the package in its folder, then
    // puts the simulator where the next search of PATH finds it.
    const std::string aptGet = "echo \"apt-get $*\" >> \"" + calls +
                               "\"\n"
                               "[ \"$1 $2\" = 'install -y' ] && [ -f \"$3\" ] || exit 100\n"
                               "cp \"" +
                               std::string(ondra::test::SimulatorDir()) + "/tarrow\" \"" +
                               (dir_ / "installed").string() +
                               "/tarrow\" || exit 101\n"
                               "echo 'Setting up ostrand-tarrow (4.1.0) ...'\n";
    StandIn("apt-get", aptGet);
    StandIn("sudo", "echo \"sudo $*\" >> \"" + calls + "\"\n[ \"$1\" = -n ] || exit 9\nshift\n" +
                        "exec \"$@\"\n");
    // The slow downloads further down work out their duration from this size of 400,000 bytes.
    Publish(PackageBytes(400'000));
  }

  std::map<std::string, std::string> Env() const {
    std::map<std::string, std::string> env = {
        {"PATH", Bin().string() + ":" + (dir_ / "installed").string() + ":/usr/bin:/bin"},
        {"TARROW_SIM_RECORD", (dir_ / "tool-calls.jsonl").string()},
        {"TARROW_SIM_DELAY_MS", "0"},
        // The plan that follows an installation prints nothing, so the
        // download screen stays in sight.
        {"TARROW_SIM_SCENARIO", "silent"}};
    // Left out entirely when the address is to come from the .env file; otherwise mirror_, if set,
    // takes the place of the plain server address.
    if (!settingInDotEnv_)
      env["ONDRA_TARROW_DOWNLOAD_URL"] = mirror_.empty() ? server_.Base() : mirror_;
    return env;
  }
  bool settingInDotEnv_ = false;
  std::string mirror_;  // the download server's address, when not the plain one

  bool Installed() const { return fs::exists(dir_ / "installed" / "tarrow"); }

  // Runs ondra with no terminal at all: standard input is the null device,
  // output goes to a file.
  Outcome RunWithoutTerminal(const std::vector<std::string>& args) {
    // The child gets this process's environment with Env() laid over it. Going through a map keeps
    // one entry for each name, so an override replaces the inherited value instead of standing
    // beside it.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      auto eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : Env()) env[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    // posix_spawn takes arrays of pointers ended by a null. These point into the strings of
    // envText, which must therefore be complete before the first pointer is taken and stay
    // unchanged until the spawn. The same holds for argv and argText.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {ondra::test::OndraBinary()};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (dir_ / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so descriptor 1 is already the output file
    // when it is copied to 2, and both streams land in the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Changes the directory of the child alone; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, Work().c_str());
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, ondra::test::OndraBinary(), &actions, nullptr, argv.data(),
                                envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) return outcome;
    int status = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG keeps the wait from blocking, so a program that hangs can be killed after 60
    // seconds. The blocking waitpid after the kill collects the child and sets the status, which
    // then reads 128 + 9 = 137.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "ondra did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = ReadAll(outPath);
    return outcome;
  }

  // Leaves out --force-tarrow, which is what brings up the menu.
  std::unique_ptr<e2e::Terminal> StartInTerminal() {
    e2e::TerminalOptions options;
    options.program = ondra::test::OndraBinary();
    options.args = {"install", "params.json"};
    options.env = Env();
    options.workdir = Work().string();
    options.cols = 100;
    options.rows = 30;
    return std::make_unique<e2e::Terminal>(options);
  }
};

TEST_F(OndraWithoutTool, ForceTarrowWithoutATerminalDownloadsChecksAndInstalls) {
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr("Downloading Tarrow ..."));
  EXPECT_THAT(outcome.out, HasSubstr("Download complete! Installing Tarrow ..."));
  EXPECT_THAT(outcome.out, HasSubstr("Tarrow was installed ("));
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  // The ".part" name must be gone at the end, with just the complete package left under its final
  // name.
  EXPECT_FALSE(fs::exists(Work() / (std::string(kPackageName) + ".part")));
  EXPECT_TRUE(Installed());
  // The leading "./" matters to apt-get: an argument with a slash is a local file, a bare name is
  // a package to look up in the repositories. HasSubstr leaves room for other logged lines.
  EXPECT_THAT(Calls(), HasSubstr("apt-get install -y ./ostrand-tarrow-amd64-latest.deb\n"));
  // With the tool installed, the plan command goes on with its plan.
  EXPECT_THAT(ReadAll(dir_ / "tool-calls.jsonl"), HasSubstr("\"corvane::install\""));
  EXPECT_TRUE(fs::exists(Work() / ".TProject"));
}

TEST_F(OndraWithoutTool, TheServerSettingMayComeFromTheDotEnvFile) {
  // The variable has two ways into the child, so both are closed: this flag keeps it out of Env(),
  // and SetEnv takes care of the inherited environment. The .env file in the working folder is
  // then what supplies the address.
  settingInDotEnv_ = true;
  SetEnv("ONDRA_TARROW_DOWNLOAD_URL", std::nullopt);
  std::ofstream(Work() / ".env") << "ONDRA_TARROW_DOWNLOAD_URL=" << server_.Base() << "\n";
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  EXPECT_TRUE(Installed());
}

TEST_F(OndraWithoutTool, APackageAlreadyThereIsCheckedAndInstalledWithoutDownloading) {
  std::ofstream(Work() / kPackageName) << package_;
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr("Installing Tarrow from " + std::string(kPackageName) +
                                     ", already downloaded ..."));
  // A package already on disk saves the download but not the check: the checksum is fetched once
  // and the package not at all.
  EXPECT_EQ(server_.RequestsFor(std::string(kPackagePath) + ".sha256").size(), 1u);
  EXPECT_TRUE(server_.RequestsFor(kPackagePath).empty());
  EXPECT_TRUE(Installed());
}

// Any file of the package's name in the working folder (here a text file, a
// link to the right bytes) is not installed as root as it is: it must match
// the published checksum, and one that does not is replaced by a download.
TEST_F(OndraWithoutTool, APackageAlreadyThereThatIsNotThePublishedOneIsDownloadedAgain) {
  struct Case {
    std::string name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"a text file", [&] { std::ofstream(Work() / kPackageName) << "not a package\n"; }},
      {"a link",
       [&] {
         // The link leads to the right bytes, so this case shows that a link is refused for being
         // a link, not for its content.
         std::ofstream(dir_ / "elsewhere.deb", std::ios::binary) << package_;
         fs::create_symlink(dir_ / "elsewhere.deb", Work() / kPackageName);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the traces of the one before are removed by hand. On the
    // first round there is nothing to remove, and the error code overload keeps fs::remove from
    // throwing.
    std::error_code ignored;
    fs::remove(Work() / kPackageName, ignored);
    fs::remove(dir_ / "installed" / "tarrow", ignored);
    fs::remove(dir_ / "calls", ignored);
    // The server's log of requests runs on across the cases, so the check is for one more download
    // than before, not for a total.
    const auto downloadsBefore = server_.RequestsFor(kPackagePath).size();
    c.plant();
    auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_THAT(outcome.out, HasSubstr("error checking Tarrow's package: "));
    EXPECT_THAT(outcome.out, HasSubstr("it is removed and Tarrow downloaded again"));
    EXPECT_EQ(server_.RequestsFor(kPackagePath).size(), downloadsBefore + 1);
    // The download has to replace the link itself with a regular file and not write through it.
    EXPECT_FALSE(fs::is_symlink(Work() / kPackageName));
    EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
    EXPECT_TRUE(Installed());
  }
}

TEST_F(OndraWithoutTool, APackageAlreadyThereWithoutAChecksumToCheckIsNotInstalled) {
  std::ofstream(Work() / kPackageName) << package_;
  // Only the checksum's address now answers 404; the package is there with the right bytes, so the
  // missing checksum alone must stop the installation.
  server_.Serve(std::string(kPackagePath) + ".sha256", LoopbackHttpServer::Status(404));
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_THAT(outcome.out,
              HasSubstr("error checking Tarrow's package: no checksum could be had for the "
                        "package, so it was not installed: the server answered 404 for " +
                        server_.Url(kPackagePath) + ".sha256; nothing was installed\n"));
  EXPECT_FALSE(fs::exists(dir_ / "calls"));
  EXPECT_FALSE(Installed());
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);  // kept for a later try
}

// apt-get is handed a copy that nobody else can change: replacing the package
// in the working folder at the last moment changes nothing.
TEST_F(OndraWithoutTool, TheBytesInstalledAreTheBytesChecked) {
  const std::string record = (dir_ / "handed").string();
  StandIn("apt-get", "echo 'swapped' > \"" + (Work() / kPackageName).string() +
                         "\"\n"
                         "sha256sum < \"$3\" | cut -d' ' -f1 >> \"" +
                         record +
                         "\"\n"
                         "stat -c '%a %U' . >> \"" +
                         record +
                         "\"\n"
                         "pwd >> \"" +
                         record +
                         "\"\n"
                         "cp \"" +
                         std::string(ondra::test::SimulatorDir()) + "/tarrow\" \"" +
                         (dir_ / "installed").string() + "/tarrow\"\n");
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr("Tarrow was installed ("));
  std::istringstream handed(ReadAll(record));
  std::string digest, mode, folder;
  std::getline(handed, digest);
  std::getline(handed, mode);
  std::getline(handed, folder);
  // Had apt-get been pointed at the working folder's file, this would be the digest of "swapped".
  EXPECT_EQ(digest, HexSha256(package_));
  // Mode 700 shuts out everyone but the owner. The owner's name follows the space and is left
  // open, as it depends on who runs the test.
  EXPECT_THAT(mode, StartsWith("700 "));
  EXPECT_NE(folder, Work().string());
  // The private folder went with the installation.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(OndraWithoutTool, AMirrorsTokenIsNotShown) {
  mirror_ = server_.Base();
  // The + 2 steps over the slashes, so the credentials land between "//" and the host, where a URL
  // carries them.
  mirror_.insert(mirror_.find("//") + 2, "mirror-user:s3cret-t0ken@");
  // A failing download makes ondra print the address, which is the place where the token could
  // show up.
  server_.Serve(kPackagePath, LoopbackHttpServer::Status(404));
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_THAT(outcome.out, HasSubstr("the server answered 404 for " + server_.Url(kPackagePath)));
  // Searching for just the start of the token also catches one that is printed in part.
  EXPECT_THAT(outcome.out, Not(HasSubstr("s3cret")));
  EXPECT_FALSE(Installed());
}

TEST_F(OndraWithoutTool, AFailedDownloadIsToldInOneLineAndInstallsNothing) {
  server_.Serve(kPackagePath, LoopbackHttpServer::Status(404));
  auto outcome = RunWithoutTerminal({"install", "params.json", "--force-tarrow"});
  EXPECT_EQ(outcome.status, 1) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr("error downloading Tarrow: the server answered 404 for " +
                                     server_.Url(kPackagePath) + "\n"));
  EXPECT_FALSE(fs::exists(Work() / kPackageName));
  EXPECT_FALSE(Installed());
  // Without this file neither sudo nor apt-get was called, so the run stopped before asking for
  // root rights.
  EXPECT_FALSE(fs::exists(dir_ / "calls"));
}

TEST_F(OndraWithoutTool, WithoutTheSwitchAndWithoutATerminalItSaysHowToInstall) {
  auto outcome = RunWithoutTerminal({"install", "params.json"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.out, HasSubstr("Tarrow is not installed"));
  EXPECT_THAT(outcome.out, HasSubstr("--force-tarrow"));
  // Without consent nothing is fetched, not even the checksum.
  EXPECT_TRUE(server_.Requests().empty());
}

// Every figure followed by "%" on the screen (the bar's percentage).
std::set<int> PercentagesOn(const std::string& screen, std::set<int> seen) {
  for (std::size_t at = screen.find('%'); at != std::string::npos; at = screen.find('%', at + 1)) {
    std::size_t start = at;
    // The cast is needed because the bytes of a non-ASCII character are negative where char is
    // signed, and isdigit is undefined for such values.
    while (start > 0 && start > at - 3 &&
           std::isdigit(static_cast<unsigned char>(screen[start - 1]))) {
      --start;
    }
    // A percent sign with no digit before it is passed over, which also keeps std::stoi from
    // throwing on an empty string.
    if (start < at) seen.insert(std::stoi(screen.substr(start, at - start)));
  }
  return seen;
}

TEST_F(OndraWithoutTool, MenuDownloadShowsAMovingBarAndInstalls) {
  LoopbackHttpServer::Response slow;
  slow.body = package_;
  slow.mode = LoopbackHttpServer::Mode::Slow;
  // Each chunk is 20,000 of 400,000 bytes, or 5 percent, so the bar has many figures to pass
  // through on its way.
  slow.chunk = 20'000;
  slow.pause = std::chrono::milliseconds(150);  // 20 chunks, 3 s in all
  server_.Serve(kPackagePath, slow);

  auto terminal = StartInTerminal();
  ASSERT_TRUE(terminal->WaitForText("Please install Tarrow to continue")) << terminal->Screen();
  // The "> " marks the selected entry and the others are indented by two blanks, so these two
  // checks also show that the first entry is selected at the start.
  EXPECT_THAT(terminal->Screen(), HasSubstr("> Open a browser to download Tarrow"));
  EXPECT_THAT(terminal->Screen(), HasSubstr("  Download and install Tarrow"));
  // The menu is drawn on the normal screen; the alternate one would be dropped on leaving,
  // together with its text.
  EXPECT_FALSE(terminal->AltScreen());
  terminal->SendKey("k");  // wraps from the first to the last
  // Waiting for the marker after each key makes sure that the next key reaches a menu that has
  // already handled the last one.
  ASSERT_TRUE(terminal->WaitForText("> Exit")) << terminal->Screen();
  terminal->SendKey("down");  // and back to the first
  ASSERT_TRUE(terminal->WaitForText("> Open a browser")) << terminal->Screen();
  terminal->SendKey("j");
  ASSERT_TRUE(terminal->WaitForText("> Download and install Tarrow")) << terminal->Screen();
  terminal->SendKey("enter");
  ASSERT_TRUE(terminal->WaitForText("Downloading Tarrow ...")) << terminal->Screen();
  EXPECT_THAT(terminal->Screen(), HasSubstr("Press ctrl+c or q to quit"));

  std::set<int> seen;
  terminal->WaitFor(
      [&] {
        // The condition also does the sampling: each time it is tried, the figures then on the
        // screen are added to those seen before. The result of the wait is not used, because the
        // text is checked again after the exit.
        seen = PercentagesOn(terminal->Screen(), seen);
        return terminal->Screen().find("Download complete!") != std::string::npos;
      },
      std::chrono::seconds(20));
  // The bar moved: several different figures between none and all.
  std::set<int> between;
  for (int p : seen) {
    // A bar that jumped straight from 0 to 100 would leave this set empty.
    if (p > 0 && p < 100) between.insert(p);
  }
  EXPECT_GE(between.size(), 2u) << ::testing::PrintToString(seen);
  auto status = terminal->WaitForExit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value()) << terminal->Screen();
  EXPECT_EQ(status->code, 0);
  EXPECT_THAT(terminal->Screen(), HasSubstr("Download complete!"));
  EXPECT_THAT(terminal->Screen(), HasSubstr("Tarrow was installed ("));
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  EXPECT_TRUE(Installed());
  EXPECT_THAT(ReadAll(dir_ / "tool-calls.jsonl"), HasSubstr("\"corvane::install\""));
}

TEST_F(OndraWithoutTool, QuittingTheDownloadInstallsNothing) {
  LoopbackHttpServer::Response slow;
  slow.body = package_;
  slow.mode = LoopbackHttpServer::Mode::Slow;
  slow.chunk = 2'000;
  // 200 chunks with 0.2 seconds each. The exit is awaited for just 10 seconds below, so "q" has to
  // break off the transfer; letting it run to its end would fail the test.
  slow.pause = std::chrono::milliseconds(200);  // 40 s in all
  server_.Serve(kPackagePath, slow);

  auto terminal = StartInTerminal();
  ASSERT_TRUE(terminal->WaitForText("Please install Tarrow to continue")) << terminal->Screen();
  // One step down from the first entry reaches "Download and install Tarrow".
  terminal->SendKeys({"down", "enter"});
  ASSERT_TRUE(terminal->WaitForText("Downloading Tarrow ...")) << terminal->Screen();
  terminal->SendKey("q");
  auto status = terminal->WaitForExit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value()) << terminal->Screen();
  EXPECT_EQ(status->code, 1);
  EXPECT_THAT(terminal->Screen(), Not(HasSubstr("Download complete!")));
  // A download that was broken off must leave nothing under the package's name, or the next run
  // would find a file there to check.
  EXPECT_FALSE(fs::exists(Work() / kPackageName));
  EXPECT_FALSE(Installed());
}

TEST_F(OndraWithoutTool, MenuBrowserOpensTheInstallationPage) {
  StandIn("xdg-open", "echo \"xdg-open $*\" >> \"" + (dir_ / "calls").string() + "\"\n");
  auto terminal = StartInTerminal();
  ASSERT_TRUE(terminal->WaitForText("Please install Tarrow to continue")) << terminal->Screen();
  terminal->SendKey("enter");
  auto status = terminal->WaitForExit(std::chrono::seconds(10));
  ASSERT_TRUE(status.has_value()) << terminal->Screen();
  EXPECT_EQ(status->code, 1);
  // The opener is started without waiting for it.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits for the newline and not just for the file, so the exact comparison below sees a whole
  // line. After 5 seconds it gives up and the comparison reports what is there.
  while (Calls().find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Calls(),
            "xdg-open https://docs.ostrand.example/docs/tarrow/latest/tarrow_installing.html\n");
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(OndraWithoutTool, MenuExitAndQuitEndQuietly) {
  // "up" wraps from the first entry to Exit, the last one, and "enter" confirms it; "q" leaves the
  // menu directly.
  for (auto keys : {std::vector<std::string>{"up", "enter"}, std::vector<std::string>{"q"}}) {
    auto terminal = StartInTerminal();
    ASSERT_TRUE(terminal->WaitForText("Please install Tarrow to continue")) << terminal->Screen();
    for (const auto& key : keys) terminal->SendKey(key);
    auto status = terminal->WaitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value()) << terminal->Screen();
    // No plan ran: the job was not done.
    EXPECT_EQ(status->code, 1);
  }
  // The server is shared by both runs, so this one check covers them together.
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_FALSE(Installed());
}

}  // namespace
}  // namespace ondra::testing
