// What a host prints about itself, read back: the facts script's own output
// (run here by the system's shell), and output no script of ours makes.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "utils/host_facts.h"

namespace ondra::utils {
namespace {

TEST(HostFacts, ReadsWhatTheScriptPrints) {
  const std::string output =
      "uid 1000\nsudo no\ncores 8\nmemory 16303812\n"
      "os \"Debian GNU/Linux 12 (bookworm)\"\nfree / 66339260\nfree /opt 1024\n";
  const HostFacts facts = ParseHostFacts(output);
  EXPECT_EQ(facts.root, false);
  EXPECT_EQ(facts.sudo, false);
  EXPECT_EQ(FactsLine(facts),
            "Debian GNU/Linux 12 (bookworm), 8 cores, 15.5 GiB memory, free: / 63.3 GiB, /opt "
            "1.0 MiB");
}

TEST(HostFacts, OutsideOutputIsCleanedOrPassedOver) {
  struct Case {
    const char* name;
    std::string output;
    std::string line;
  };
  const Case cases[] = {
      {"nothing", "", ""},
      {"control characters", "os \x1b]0;owned\x07Linux\n", "?]0;owned?Linux"},
      {"single quotes and a CR", "os 'Alpine Linux v3.19'\r\ncores 1\n",
       "Alpine Linux v3.19, 1 core"},
      {"numbers that are not", "cores -1\ncores 2x\nmemory 99999999999999999999999\nfree /\n", ""},
      {"only the two folders", "free /etc 5\nfree /opt 2048\n", "free: /opt 2.0 MiB"},
      {"a long name is cut", "os " + std::string(100, 'a') + "\n", std::string(60, 'a') + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FactsLine(ParseHostFacts(c.output)), c.line) << c.name;
  }
}

// The command as a login shell would run it, here by this machine's sh.
TEST(HostFacts, TheCommandRunsUnderAPosixShell) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(FactsCommand().c_str(), "r"), ::pclose);
  ASSERT_TRUE(out);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out.get()) != nullptr) text += buffer;
  const HostFacts facts = ParseHostFacts(text);
  EXPECT_TRUE(facts.root.has_value()) << text;
  EXPECT_NE(facts.sudo.has_value(), facts.root == true) << text;
  EXPECT_TRUE(facts.cores.has_value()) << text;
  EXPECT_TRUE(facts.memoryBytes.has_value()) << text;
  EXPECT_FALSE(facts.os.empty()) << text;
  ASSERT_FALSE(facts.freeBytes.empty()) << text;
  EXPECT_EQ(facts.freeBytes.front().first, "/");
}

}  // namespace
}  // namespace ondra::utils
