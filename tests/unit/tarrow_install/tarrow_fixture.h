/*
 * Runs each test in a randomly named temporary folder, with the tested code pointed at local
 * replacements for the network and for system programs. Publish fills the loopback server, and
 * Source describes the same addresses to the downloader. Scripts written into bin/ take effect
 * once StandInsFirstOnPath has changed PATH. Environment changes go through SetEnv, which records
 * the old values that TearDown puts back.
 */
#pragma once

// What the Tarrow installation tests share: a scratch folder, a loopback
// server publishing a package and its checksum where the maker's server
// keeps them, stand-in programs on PATH, and environment changes undone at
// the end.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/loopback_http_server.h"
#include "utils/sha256.h"
#include "utils/tarrow_download.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand on the current
// environment.
extern char** environ;

namespace ondra::testing {

namespace fs = std::filesystem;

inline constexpr const char* kPackageName = "ostrand-tarrow-amd64-latest.deb";
// The last segment has to stay equal to kPackageName, which Publish writes into the checksum line.
inline constexpr const char* kPackagePath = "/linux/ostrand-tools/ostrand-tarrow-amd64-latest.deb";

inline std::string HexSha256(const std::string& data) {
  utils::Sha256 hash;
  hash.Update(data);
  auto hex = utils::Sha256Hex(hash.Finish());
  return std::string(hex.data(), hex.size());
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Bytes that differ from one position to the next, so a shifted resume shows.
inline std::string PackageBytes(std::size_t size, unsigned seed = 7) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
  return bytes;
}

class TarrowTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this calls it first: Work(), Bin() and StandIn need the
  // folders made here.
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("ondra_tarrow_" + std::to_string(random()));
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "bin");
    // The machine's own proxy settings stay out of the tests that do not
    // set their own.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
      SetEnv(name, std::nullopt);
    }
  }
  void TearDown() override {
    // The proxy goes before the folder, which holds its configuration and its log.
    StopProxy();
    // Newest first, so that a variable changed twice ends at its oldest value: going from a to b
    // to c saves a, then b, and undoing writes b, then a.
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
    server_.Stop();
    // With an error code remove_all does not throw, so leftovers cannot fail a test that has
    // passed.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Passing nullopt removes the variable, which is not the same as setting it to an empty string.
  void SetEnv(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned.
    savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  // Publishes a package and its checksum (as sha256sum writes it).
  void Publish(const std::string& content) {
    package_ = content;
    server_.Serve(kPackagePath, content);
    // Digest, two spaces, file name. A test can serve the package path again afterwards, slower or
    // stalling, and this checksum still stands.
    server_.Serve(std::string(kPackagePath) + ".sha256",
                  HexSha256(content) + "  " + kPackageName + "\n");
  }

  fs::path Work() const { return dir_ / "work"; }
  fs::path Bin() const { return dir_ / "bin"; }

  utils::TarrowSource Source() const {
    utils::TarrowSource source;
    source.packageName = kPackageName;
    source.packageUrl = server_.Url(kPackagePath);
    source.checksumUrl = source.packageUrl + ".sha256";
    return source;
  }

  // Short limits let a test provoke a stall quickly: a server pause of four seconds is well past
  // the one second allowed here.
  static utils::DownloadOptions QuickOptions() {
    utils::DownloadOptions options;
    options.stallTimeout = std::chrono::seconds(1);
    options.connectTimeout = std::chrono::seconds(2);
    return options;
  }

  // A stand-in program: a shell script in bin/.
  fs::path StandIn(const std::string& name, const std::string& body) const {
    auto path = Bin() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    return path;
  }

  // An apt-get that records its arguments and working folder.
  void RecordingAptGet(const std::string& printed = "Setting up ostrand-tarrow ...",
                       int status = 0) {
    // Each run appends two lines, the arguments and the folder. The printed text sits inside
    // double quotes in the script, so the shell would interpret a quote, dollar sign or backquote
    // in it. Empty text drops the echo altogether, because echo "" would still print a newline.
    StandIn("apt-get", "echo \"apt-get $*\" >> \"" + (dir_ / "calls").string() +
                           "\"\necho \"cwd $(pwd)\" >> \"" + (dir_ / "calls").string() + "\"\n" +
                           (printed.empty() ? "" : "echo \"" + printed + "\"\n") + "exit " +
                           std::to_string(status) + "\n");
  }
  std::string Calls() const { return ReadAll(dir_ / "calls"); }

  // Only the stand-ins and the system's folders on PATH, stand-ins first.
  void StandInsFirstOnPath() { SetEnv("PATH", Bin().string() + ":/usr/bin:/bin"); }

  // tinyproxy on a free loopback port, with its own configuration; false
  // when tinyproxy is not installed.
  bool StartProxy() {
    auto program = FindTinyproxy();
    if (program.empty()) return false;
    proxyPort_ = FreePort();
    auto config = dir_ / "tinyproxy.conf";
    std::ofstream(config) << "Port " << proxyPort_ << "\n"
                          << "Listen 127.0.0.1\n"
                          << "Timeout 30\n"
                          << "MaxClients 8\n"
                          << "Allow 127.0.0.1\n"
                          << "LogLevel Info\n"
                          << "LogFile \"" << (dir_ / "tinyproxy.log").string() << "\"\n"
                          << "ViaProxyName \"tinyproxy\"\n";
    // The -d option keeps tinyproxy in the foreground, so the spawned process is the one StopProxy
    // signals and waits for.
    std::vector<std::string> args = {program, "-d", "-c", config.string()};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&proxyPid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      proxyPid_ = -1;
      return false;
    }
    // Up to 100 tries, 50 ms apart: about five seconds for the proxy to begin listening.
    for (int i = 0; i < 100; ++i) {
      if (CanConnect(proxyPort_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A failure is recorded here because false alone would look like a missing tinyproxy. The
    // process id stays set, so TearDown still ends the process.
    ADD_FAILURE() << "tinyproxy did not start listening; its log:\n"
                  << ReadAll(dir_ / "tinyproxy.log");
    return false;
  }
  void StopProxy() {
    // Makes a second call harmless, and keeps kill from getting zero or -1, which address whole
    // groups of processes.
    if (proxyPid_ <= 0) return;
    ::kill(proxyPid_, SIGTERM);
    int status = 0;
    ::waitpid(proxyPid_, &status, 0);
    proxyPid_ = -1;
  }
  std::string ProxyUrl() const { return "http://127.0.0.1:" + std::to_string(proxyPort_); }
  std::string ProxyLog() const { return ReadAll(dir_ / "tinyproxy.log"); }

  fs::path dir_;
  LoopbackHttpServer server_;
  std::string package_;

 private:
  static std::string FindTinyproxy() {
    for (const char* candidate : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"}) {
      if (::access(candidate, X_OK) == 0) return candidate;
    }
    return "";
  }
  // Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back.
  static int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }
  static bool CanConnect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
  }

  // One entry per change, in the order made; nullopt marks a variable that was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
  int proxyPid_ = -1;
  int proxyPort_ = 0;
};

}  // namespace ondra::testing
