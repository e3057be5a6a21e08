// The package download against a real HTTP server on the loopback address:
// the checksum rule, the server's failures, the stall timeout, resuming, the
// size cap, the loopback-only rule for plain HTTP, and a real proxy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/loopback_tls.h"
#include "unit/tarrow_install/tarrow_fixture.h"
#include "utils/log.h"
#include "utils/tarrow_download.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class Download : public TarrowTest {
 protected:
  Result<> Run(const utils::DownloadOptions& options = QuickOptions()) {
    return utils::DownloadTarrowPackage(Work().string(), Source(), options, progress_);
  }
  bool Has(const std::string& name) const { return fs::exists(Work() / name); }
  utils::DownloadProgress progress_;
};

TEST(ChecksumFile, ReadsWhatSha256sumWritesAndNothingElse) {
  const std::string digest(64, 'a');
  const std::string upper = "ABCDEF0123456789" + std::string(48, 'F');
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {digest, true},
      {digest + "\n", true},
      {digest + "\r\n", true},
      {digest + "  ostrand-tarrow-amd64-latest.deb\n", true},
      {digest + " *ostrand-tarrow-amd64-latest.deb\n", true},
      {digest + "\tname\n\n", true},
      {upper + "\n", true},
      {"", false},
      {"not a checksum\n", false},
      {std::string(63, 'a') + "\n", false},
      {std::string(65, 'a') + "\n", false},
      {std::string(63, 'a') + "g", false},
      {digest + "  a\nsecond line\n", false},
      {digest + "  a\x01" + "b\n", false},
      {std::string(5000, 'a'), false},
  };
  for (const auto& c : cases) {
    auto parsed = utils::ParseChecksumFile(c.text);
    EXPECT_EQ(parsed.has_value(), c.ok) << ::testing::PrintToString(c.text.substr(0, 80));
  }
  EXPECT_EQ(*utils::ParseChecksumFile(upper), "abcdef0123456789" + std::string(48, 'f'));
  // An error never quotes the file.
  auto bad = utils::ParseChecksumFile("secret-token-xyz");
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.error().message(), ::testing::Not(HasSubstr("secret")));
}

TEST(DownloadAddress, PlainHttpOnlyToLoopback) {
  struct Case {
    std::string url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://downloads.ostrand.example/x.deb", true},
      {"http://127.0.0.1:8080/x.deb", true},
      {"http://127.45.6.7/x.deb", true},
      {"http://localhost:9/x.deb", true},
      {"http://LOCALHOST/x.deb", true},
      {"http://[::1]:8080/x.deb", true},
      {"http://downloads.ostrand.example/x.deb", false},
      {"http://192.0.2.10/x.deb", false},
      {"http://10.0.0.1/x.deb", false},
      {"http://128.0.0.1/x.deb", false},
      {"http://127.0.0.1.example/x.deb", false},
      {"http://[::2]/x.deb", false},
      {"ftp://127.0.0.1/x.deb", false},
      {"file:///etc/passwd", false},
      {"not an address", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utils::CheckDownloadAddress(c.url).has_value(), c.allowed) << c.url;
  }
  // The refusal names the host as the address writes it, not as libcurl
  // reads it.
  const std::pair<const char*, const char*> refusals[] = {
      {"http://192.0.2.10/x.deb", "refusing plain HTTP to 192.0.2.10:"},
      {"http://127.1/x.deb", "refusing plain HTTP to 127.1:"},
      {"http://0x7f.0.0.1:8080/x.deb", "refusing plain HTTP to 0x7f.0.0.1:"},
      {"http://user:pw@Mirror.Example/x.deb", "refusing plain HTTP to Mirror.Example:"},
      {"http://[::ffff:127.0.0.1]/x.deb", "refusing plain HTTP to [::ffff:127.0.0.1]:"},
  };
  for (const auto& [url, said] : refusals) {
    auto refused = utils::CheckDownloadAddress(url);
    ASSERT_FALSE(refused) << url;
    EXPECT_THAT(refused.error().message(), HasSubstr(said)) << url;
    EXPECT_THAT(refused.error().message(), ::testing::Not(HasSubstr("pw"))) << url;
  }
  // An address that cannot be read is not quoted: it may carry a token.
  auto unreadable = utils::CheckDownloadAddress("token-abc no address");
  ASSERT_FALSE(unreadable);
  EXPECT_THAT(unreadable.error().message(), ::testing::Not(HasSubstr("token-abc")));
}

// Only the one plain spelling of a loopback host passes: libcurl reads other
// spellings of numbers in other bases, or asks the name service, which then
// decides where the package and its checksum come from.
TEST(DownloadAddress, LoopbackLookAlikesAreRefused) {
  struct Case {
    std::string host;
    bool loopback;
  };
  const Case cases[] = {
      {"127.0.0.1", true},
      {"127.0.0.0", true},
      {"127.255.255.255", true},
      {"127.10.200.3", true},
      {"localhost", true},
      {"[::1]", true},
      {"127.0.0.08", false},
      {"127.0.0.010", false},
      {"0127.0.0.1", false},
      {"127.00.0.1", false},
      {"127.1", false},
      {"127.0.1", false},
      {"0x7f.0.0.1", false},
      {"0x7f000001", false},
      {"017700000001", false},
      {"2130706433", false},
      {"127.0.0.256", false},
      {"127.0.0.1.", false},
      {"127.0.0.1.1", false},
      {"127..0.1", false},
      {"127.0.0.-1", false},
      {"127.0.0.+1", false},
      {"127.0.0.1a", false},
      {"localhost.", false},
      {"localhost.evil", false},
      {"localhost.evil.example", false},
      {"evil-localhost", false},
      {"[::ffff:127.0.0.1]", false},
      {"[0:0:0:0:0:0:0:1]", false},
      {"[::0:1]", false},
      {"[::1%25lo]", false},
      {"[::]", false},
      {"0.0.0.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utils::CheckDownloadAddress("http://" + c.host + ":8080/x.deb").has_value(),
              c.loopback)
        << c.host;
    EXPECT_EQ(utils::CheckDownloadAddress("http://" + c.host + "/x.deb").has_value(), c.loopback)
        << c.host;
  }
  // The host that counts is the one the address is sent to, not one hidden
  // in the user part, the fragment or the query.
  for (const std::string url :
       {"http://127.0.0.1@evil.example/x.deb", "http://127.0.0.1:80@evil.example/x.deb",
        "http://evil.example#@127.0.0.1/x.deb", "http://evil.example?@127.0.0.1/x.deb",
        "http://evil.example/127.0.0.1/x.deb"}) {
    EXPECT_FALSE(utils::CheckDownloadAddress(url)) << url;
  }
  EXPECT_TRUE(utils::CheckDownloadAddress("http://user:secret@127.0.0.1:8080/x.deb"));
}

TEST(DownloadAddress, MessagesShowAddressesWithoutTheirUserPart) {
  struct Case {
    std::string url;
    std::string shown;
  };
  const Case cases[] = {
      {"https://user:token@mirror.example/linux/x.deb", "https://mirror.example/linux/x.deb"},
      {"https://token@mirror.example:8443/x.deb", "https://mirror.example:8443/x.deb"},
      {"http://user:p%40ss@127.0.0.1:8080/x.deb?v=1", "http://127.0.0.1:8080/x.deb?v=1"},
      {"https://mirror.example/x.deb", "https://mirror.example/x.deb"},
      {"not an address token", "the download address"},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::DisplayAddress(c.url), c.shown) << c.url;
}

TEST_F(Download, PlainHttpToAnotherHostIsRefusedBeforeAnyConnection) {
  auto source = Source();
  // TEST-NET-1: never reached, the address is refused first.
  source.packageUrl = "http://192.0.2.10" + std::string(kPackagePath);
  source.checksumUrl = source.packageUrl + ".sha256";
  auto done = utils::DownloadTarrowPackage(Work().string(), source, QuickOptions(), progress_);
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(),
              StartsWith("error downloading Tarrow: refusing plain HTTP to 192.0.2.10"));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(Download, APackageWhoseChecksumMatchesIsPutInPlace) {
  Publish(PackageBytes(300'000));
  ASSERT_TRUE(Run()) << Run().error().message();
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  EXPECT_FALSE(Has(std::string(kPackageName) + ".part"));
  EXPECT_DOUBLE_EQ(progress_.Fraction(), 1.0);
  EXPECT_EQ(progress_.total, 300'000u);
}

TEST_F(Download, ServerErrorsAreToldWithTheirStatus) {
  struct Case {
    int status;
    bool onChecksum;
    std::string expected;
  };
  const Case cases[] = {
      {404, false, "error downloading Tarrow: the server answered 404 for http://"},
      {500, false, "error downloading Tarrow: the server answered 500 for http://"},
      {404, true, "error downloading Tarrow: no checksum could be had for the package"},
      {500, true, "error downloading Tarrow: no checksum could be had for the package"},
  };
  for (const auto& c : cases) {
    Publish(PackageBytes(1000));
    LoopbackHttpServer::Response failing;
    failing.status = c.status;
    failing.body = "failure page";
    server_.Serve(c.onChecksum ? std::string(kPackagePath) + ".sha256" : kPackagePath, failing);
    auto done = Run();
    ASSERT_FALSE(done) << c.status;
    EXPECT_THAT(done.error().message(), StartsWith(c.expected));
    EXPECT_THAT(done.error().message(), HasSubstr(std::to_string(c.status)));
    EXPECT_FALSE(Has(kPackageName));
  }
}

TEST_F(Download, AMissingChecksumDownloadsNothing) {
  server_.Serve(kPackagePath, PackageBytes(1000));
  auto done = Run();
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message(),
            "error downloading Tarrow: no checksum could be had for the package, so it was not "
            "downloaded: the server answered 404 for " +
                server_.Url(kPackagePath) + ".sha256");
  EXPECT_TRUE(fs::is_empty(Work()));
  EXPECT_TRUE(server_.RequestsFor(kPackagePath).empty());
}

// A mirror given with a user name and token: neither reaches a message or
// a log line.
TEST_F(Download, AMirrorsUserPartIsNeverShown) {
  Publish(PackageBytes(1000));
  std::string base = server_.Base();
  base.insert(base.find("//") + 2, "mirror-user:s3cret-t0ken@");
  auto source = Source();
  source.packageUrl = base + kPackagePath;
  source.checksumUrl = source.packageUrl + ".sha256";
  std::string logged;
  const log::Level level = log::GetLevel();
  log::SetLevel(log::Level::Debug);
  log::UseWriter([&logged](std::string_view text) { logged.append(text); });
  struct Case {
    std::string failingPath;
    std::string expected;
  };
  const Case cases[] = {
      {std::string(kPackagePath) + ".sha256",
       "the server answered 404 for " + server_.Url(kPackagePath) + ".sha256"},
      {kPackagePath, "the server answered 404 for " + server_.Url(kPackagePath)},
  };
  for (const auto& c : cases) {
    Publish(PackageBytes(1000));
    server_.Serve(c.failingPath, LoopbackHttpServer::Status(404));
    auto done = utils::DownloadTarrowPackage(Work().string(), source, QuickOptions(), progress_);
    ASSERT_FALSE(done);
    EXPECT_THAT(done.error().message(), HasSubstr(c.expected));
    EXPECT_THAT(done.error().message(), ::testing::Not(HasSubstr("s3cret")));
  }
  log::UseStdout();
  log::SetLevel(level);
  EXPECT_THAT(logged, HasSubstr("Downloading " + server_.Url(kPackagePath)));
  EXPECT_THAT(logged, ::testing::Not(HasSubstr("s3cret")));
  EXPECT_THAT(logged, ::testing::Not(HasSubstr("mirror-user")));
  // The user part still goes to the server, which may need it.
  auto requests = server_.RequestsFor(kPackagePath);
  ASSERT_FALSE(requests.empty());
  EXPECT_THAT(requests[0].Header("Authorization"), StartsWith("Basic "));
}

// Whatever is planted under "<package>.part" that is not a regular file of
// this user stops the download before a byte is fetched, and what a link
// points at stays as it was.
TEST_F(Download, APlantedPartialFileIsRefusedAndNothingIsWrittenThroughIt) {
  Publish(PackageBytes(5000));
  const fs::path part = Work() / (std::string(kPackageName) + ".part");
  const fs::path victim = dir_ / "victim";
  struct Case {
    std::string name;
    std::function<void()> plant;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a link to a file",
       [&] {
         std::ofstream(victim) << "precious";
         fs::create_symlink(victim, part);
       },
       "it is a symbolic link"},
      {"a link to nothing", [&] { fs::create_symlink(dir_ / "nowhere", part); },
       "it is a symbolic link"},
      {"a link to a folder", [&] { fs::create_symlink(dir_, part); }, "it is a symbolic link"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(part.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"another user's file",
       [&] {
         std::ofstream(part) << "theirs";
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(part.c_str(), 65534, 65534), 0);
         }
       },
       "it belongs to another user"},
  };
  for (const auto& c : cases) {
    if (c.why == "it belongs to another user" && ::geteuid() != 0) continue;  // needs root
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(part, ignored);
    fs::remove(victim, ignored);
    c.plant();
    auto done = Run();
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(),
              "error downloading Tarrow: cannot use the partial download: "
              "open " +
                  part.string() + ": " + c.why);
    EXPECT_FALSE(Has(kPackageName));
    EXPECT_TRUE(server_.RequestsFor(kPackagePath).empty());
    if (fs::exists(victim)) {
      EXPECT_EQ(ReadAll(victim), "precious");
    }
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  }
}

TEST_F(Download, AWrongChecksumRemovesTheDownloadAndLeavesNoPackage) {
  Publish(PackageBytes(5000));
  server_.Serve(std::string(kPackagePath) + ".sha256", HexSha256("other") + "  x\n");
  auto done = Run();
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(),
              StartsWith("error checking Tarrow's package: its SHA-256 " + HexSha256(package_) +
                         " does not match the published checksum " + HexSha256("other")));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(Download, AnUnreadableChecksumFileStops) {
  Publish(PackageBytes(5000));
  server_.Serve(std::string(kPackagePath) + ".sha256", "<html>gateway</html>");
  auto done = Run();
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(), HasSubstr("the checksum at"));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(Download, ABodyCutShortFailsKeepsOnlyThePartialFileAndIsResumedLater) {
  Publish(PackageBytes(200'000));
  LoopbackHttpServer::Response broken;
  broken.body = package_;
  broken.mode = LoopbackHttpServer::Mode::BreakHalfway;
  server_.Serve(kPackagePath, broken);
  auto done = Run();
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(),
              StartsWith("error downloading Tarrow: the connection closed before the whole file "
                         "arrived (100000 of 200000 bytes)"));
  EXPECT_FALSE(Has(kPackageName));
  ASSERT_TRUE(Has(std::string(kPackageName) + ".part"));
  EXPECT_EQ(fs::file_size(Work() / (std::string(kPackageName) + ".part")), 100'000u);

  // The next start asks for the rest only.
  server_.Serve(kPackagePath, package_);
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  auto requests = server_.RequestsFor(kPackagePath);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Range"), "bytes=100000-");
  EXPECT_EQ(progress_.resumed, 100'000u);
  EXPECT_EQ(progress_.received, 100'000u);
  EXPECT_EQ(progress_.total, 200'000u);
}

TEST_F(Download, AServerThatIgnoresTheRangeStartsOver) {
  Publish(PackageBytes(50'000));
  std::ofstream(Work() / (std::string(kPackageName) + ".part"), std::ios::binary)
      << package_.substr(0, 1000);
  LoopbackHttpServer::Response whole;
  whole.body = package_;
  whole.ranges = false;
  server_.Serve(kPackagePath, whole);
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  EXPECT_EQ(progress_.resumed, 0u);
}

TEST_F(Download, AStalePartialFileThatDoesNotMatchIsDownloadedAgainWhole) {
  Publish(PackageBytes(50'000));
  std::ofstream(Work() / (std::string(kPackageName) + ".part"), std::ios::binary)
      << std::string(1000, 'x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  auto requests = server_.RequestsFor(kPackagePath);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Range"), "bytes=1000-");
  EXPECT_EQ(requests[1].Header("Range"), "");
}

TEST_F(Download, APartialFileAsLongAsThePackageIsStartedOver) {
  Publish(PackageBytes(20'000));
  std::ofstream(Work() / (std::string(kPackageName) + ".part"), std::ios::binary)
      << std::string(30'000, 'x');
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
}

TEST_F(Download, AServerThatNeverAnswersTimesOut) {
  Publish(PackageBytes(1000));
  LoopbackHttpServer::Response silent;
  silent.mode = LoopbackHttpServer::Mode::Silent;
  server_.Serve(kPackagePath, silent);
  auto start = std::chrono::steady_clock::now();
  auto done = Run();
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message(), "error downloading Tarrow: timed out: no data arrived from " +
                                        server_.Url(kPackagePath) + " for 1 s");
  EXPECT_LT(took, std::chrono::seconds(6));
  EXPECT_FALSE(Has(kPackageName));
}

TEST_F(Download, ASlowButSteadyServerIsNotAStall) {
  LoopbackHttpServer::Response slow;
  slow.body = PackageBytes(40'000);
  slow.mode = LoopbackHttpServer::Mode::Slow;
  slow.chunk = 4000;
  slow.pause = std::chrono::milliseconds(300);  // 3 s in all, no gap of 1 s
  Publish(slow.body);
  server_.Serve(kPackagePath, slow);
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadAll(Work() / kPackageName), slow.body);
}

TEST_F(Download, APackageOverTheSizeCapIsRefused) {
  Publish(PackageBytes(10'000));
  auto options = QuickOptions();
  options.maxBytes = 4096;
  auto done = Run(options);
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(), HasSubstr("is larger than the limit of 4096 bytes"));
  EXPECT_FALSE(Has(kPackageName));
}

TEST_F(Download, NothingListeningIsToldClearly) {
  auto source = Source();
  server_.Stop();
  auto done = utils::DownloadTarrowPackage(Work().string(), source, QuickOptions(), progress_);
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(),
              StartsWith("error downloading Tarrow: no checksum could be had for the package, so "
                         "it was not downloaded: cannot reach http://127.0.0.1:"));
}

TEST_F(Download, TheServerAddressSettingReplacesTheBase) {
  SetEnv(utils::kTarrowDownloadUrlSetting, "http://127.0.0.1:4567/mirror/");
  SetEnv(utils::kTarrowCaBundleSetting, "/etc/mirror-ca.pem");
  auto source = utils::TarrowDownloadSource();
  EXPECT_EQ(source.packageUrl,
            "http://127.0.0.1:4567/mirror/linux/ostrand-tools/ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(source.checksumUrl, source.packageUrl + ".sha256");
  EXPECT_EQ(source.caBundle, "/etc/mirror-ca.pem");
  EXPECT_EQ(utils::TarrowDownloadOptions().caBundle, "/etc/mirror-ca.pem");

  SetEnv(utils::kTarrowDownloadUrlSetting, std::nullopt);
  SetEnv(utils::kTarrowCaBundleSetting, std::nullopt);
  EXPECT_EQ(
      utils::TarrowDownloadSource().packageUrl,
      "https://downloads.ostrand.example/linux/ostrand-tools/ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(utils::TarrowDownloadSource().caBundle, "");
}

// HTTPS against a server whose certificate no system authority signed: the
// certificate is checked, and the mirror's CA bundle setting makes it trusted.
class SecureDownload : public TarrowTest {
 protected:
  void SetUp() override {
    TarrowTest::SetUp();
    identity_ = MakeLoopbackTlsIdentity();
    identity_.WriteCertificate((dir_ / "mirror-ca.pem").string());
    secure_ = std::make_unique<LoopbackHttpServer>(identity_.context);
    package_ = PackageBytes(50'000);
    secure_->Serve(kPackagePath, package_);
    secure_->Serve(std::string(kPackagePath) + ".sha256", HexSha256(package_) + "\n");
    SetEnv(utils::kTarrowDownloadUrlSetting, secure_->Base());
  }
  void TearDown() override {
    secure_.reset();
    TarrowTest::TearDown();
  }
  LoopbackTlsIdentity identity_;
  std::unique_ptr<LoopbackHttpServer> secure_;
  utils::DownloadProgress progress_;
};

TEST_F(SecureDownload, AnUntrustedCertificateIsRefused) {
  SetEnv(utils::kTarrowCaBundleSetting, std::nullopt);
  auto source = utils::TarrowDownloadSource();
  ASSERT_EQ(source.packageUrl.rfind("https://127.0.0.1:", 0), 0u);
  auto done = utils::DownloadTarrowPackage(Work().string(), source, QuickOptions(), progress_);
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(),
              StartsWith("error downloading Tarrow: no checksum could be had for the package, so "
                         "it was not downloaded: the secure connection to https://127.0.0.1:"));
  EXPECT_THAT(done.error().message(), HasSubstr("certificate"));
  EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(SecureDownload, TheMirrorsCaBundleSettingMakesItTrusted) {
  SetEnv(utils::kTarrowCaBundleSetting, (dir_ / "mirror-ca.pem").string());
  auto done = utils::DownloadTarrowPackage(Work().string(), utils::TarrowDownloadSource(),
                                           utils::TarrowDownloadOptions(), progress_);
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
}

// Plain HTTP is allowed to the loopback host only because it never leaves
// this machine: no proxy the environment names may carry it away.
TEST_F(Download, PlainHttpToLoopbackNeverGoesThroughAProxy) {
  if (!StartProxy()) GTEST_SKIP() << "tinyproxy is not installed";
  Publish(PackageBytes(100'000));
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    SetEnv(name, ProxyUrl());
  }
  SetEnv("no_proxy", std::nullopt);
  SetEnv("NO_PROXY", std::nullopt);
  auto done = Run();
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  auto requests = server_.RequestsFor(kPackagePath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Via"), "");
  EXPECT_EQ(server_.RequestsFor(std::string(kPackagePath) + ".sha256").at(0).Header("Via"), "");
  EXPECT_THAT(ProxyLog(), ::testing::Not(HasSubstr(kPackageName)));
}

TEST_F(Download, AProxyThatCannotBeReachedIsNotUsedForLoopback) {
  Publish(PackageBytes(1000));
  // A loopback port where nothing listens, and exemptions of the user's own.
  SetEnv("http_proxy", "http://127.0.0.1:1");
  SetEnv("no_proxy", "mirror.example");
  auto done = Run();
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(server_.RequestsFor(kPackagePath).size(), 1u);
}

// HTTPS takes the proxy the environment names, through a tunnel.
class ProxiedSecureDownload : public TarrowTest {
 protected:
  void SetUp() override {
    TarrowTest::SetUp();
    identity_ = MakeLoopbackTlsIdentity();
    identity_.WriteCertificate((dir_ / "mirror-ca.pem").string());
    secure_ = std::make_unique<LoopbackHttpServer>(identity_.context);
    package_ = PackageBytes(20'000);
    secure_->Serve(kPackagePath, package_);
    secure_->Serve(std::string(kPackagePath) + ".sha256", HexSha256(package_) + "\n");
    SetEnv(utils::kTarrowDownloadUrlSetting, secure_->Base());
    SetEnv(utils::kTarrowCaBundleSetting, (dir_ / "mirror-ca.pem").string());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                             "NO_PROXY", "HTTPS_PROXY"}) {
      SetEnv(name, std::nullopt);
    }
  }
  void TearDown() override {
    secure_.reset();
    TarrowTest::TearDown();
  }
  Result<> Run() {
    return utils::DownloadTarrowPackage(Work().string(), utils::TarrowDownloadSource(),
                                        utils::TarrowDownloadOptions(), progress_);
  }
  LoopbackTlsIdentity identity_;
  std::unique_ptr<LoopbackHttpServer> secure_;
  utils::DownloadProgress progress_;
};

TEST_F(ProxiedSecureDownload, GoesThroughTheProxyNamedInTheEnvironment) {
  if (!StartProxy()) GTEST_SKIP() << "tinyproxy is not installed";
  SetEnv("https_proxy", ProxyUrl());
  auto done = Run();
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(ReadAll(Work() / kPackageName), package_);
  EXPECT_THAT(ProxyLog(), HasSubstr("CONNECT 127.0.0.1:"));
}

TEST_F(ProxiedSecureDownload, NoProxySendsTheRequestStraightToTheServer) {
  if (!StartProxy()) GTEST_SKIP() << "tinyproxy is not installed";
  SetEnv("https_proxy", ProxyUrl());
  SetEnv("no_proxy", "127.0.0.1");
  auto done = Run();
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_THAT(ProxyLog(), ::testing::Not(HasSubstr("CONNECT 127.0.0.1:")));
}

TEST_F(ProxiedSecureDownload, AFailingProxyIsTold) {
  // A loopback port where nothing listens.
  SetEnv("https_proxy", "http://127.0.0.1:1");
  auto done = Run();
  ASSERT_FALSE(done);
  EXPECT_THAT(done.error().message(), HasSubstr("cannot reach"));
  EXPECT_TRUE(secure_->Requests().empty());
}

// The check before an installation: the package in the working folder is
// copied into a private folder and that copy is compared with the published
// checksum.
using PackageCheck = Download;
using Kind = utils::PackageCheckFailure::Kind;

TEST_F(PackageCheck, AMatchingPackageIsCopiedIntoAPrivateFolderThatGoesWithIt) {
  Publish(PackageBytes(70'000));
  std::ofstream(Work() / kPackageName, std::ios::binary) << package_;
  std::string folder;
  {
    auto checked = utils::CheckPackage(Work().string(), Source(), QuickOptions());
    ASSERT_TRUE(checked) << checked.error().error.message();
    folder = checked->Folder();
    EXPECT_EQ(checked->Name(), kPackageName);
    EXPECT_NE(fs::path(folder).parent_path(), Work());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(fs::path(folder) / kPackageName), package_);
    // Changing the package in the working folder changes nothing there.
    std::ofstream(Work() / kPackageName, std::ios::binary) << "swapped";
    EXPECT_EQ(ReadAll(fs::path(folder) / kPackageName), package_);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PackageCheck, WhatIsNotThePublishedPackageIsUnfit) {
  Publish(PackageBytes(5000));
  const fs::path package = Work() / kPackageName;
  struct Case {
    std::string name;
    std::function<void()> plant;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a text file", [&] { std::ofstream(package) << "not a package\n"; },
       "the SHA-256 " + HexSha256("not a package\n") + " of " + package.string() +
           " does not match the published checksum " + HexSha256(package_)},
      {"a link to the right bytes",
       [&] {
         std::ofstream(dir_ / "elsewhere.deb", std::ios::binary) << package_;
         fs::create_symlink(dir_ / "elsewhere.deb", package);
       },
       "open " + package.string() + ": it is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(package, ignored);
    fs::remove(dir_ / "elsewhere.deb", ignored);
    c.plant();
    auto checked = utils::CheckPackage(Work().string(), Source(), QuickOptions());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().kind, Kind::Unfit);
    EXPECT_EQ(checked.error().error.message(), "error checking Tarrow's package: " + c.why);
  }
}

TEST_F(PackageCheck, WithoutAPublishedChecksumNothingIsFit) {
  std::ofstream(Work() / kPackageName) << "some package";
  struct Case {
    LoopbackHttpServer::Response checksum;
    std::string expected;
  };
  LoopbackHttpServer::Response garbled;
  garbled.body = "<html>gateway</html>";
  const Case cases[] = {
      {LoopbackHttpServer::Status(404),
       "error checking Tarrow's package: no checksum could be had for the package, so it was not "
       "installed: the server answered 404 for " +
           server_.Url(kPackagePath) + ".sha256"},
      {garbled, "error checking Tarrow's package: the checksum at " + server_.Url(kPackagePath) +
                    ".sha256 cannot be read, so the package was not installed: "},
  };
  for (const auto& c : cases) {
    server_.Serve(std::string(kPackagePath) + ".sha256", c.checksum);
    auto checked = utils::CheckPackage(Work().string(), Source(), QuickOptions());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().kind, Kind::NoChecksum);
    EXPECT_THAT(checked.error().error.message(), StartsWith(c.expected));
  }
  EXPECT_EQ(ReadAll(Work() / kPackageName), "some package");
}

}  // namespace
}  // namespace ondra::testing
