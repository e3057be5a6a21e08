// Reading OpenSSH's known_hosts: which line decides for a host's key. The
// hashed line was made by OpenSSH's own "ssh-keygen -H".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crypto.h"
#include "utils/known_hosts.h"

namespace ondra::utils {
namespace {

constexpr const char* kKey = "AAAAC3NzaC1lZDI1NTE5AAAAIPc/I0WGd0kFb4xq8qZZBUCRX/OnmbVLzzdcr1JcVSIu";
constexpr const char* kOther =
    "AAAAC3NzaC1lZDI1NTE5AAAAICcM6yUvtrJ0xRbgq+xlCZHSG7tpmqG4bSOfdB7Khl6l";
constexpr const char* kHashed =
    "|1|A/u7AsrWBpZ1KjUwG5nGuaAqR/Q=|Gi0wkOYWBEb5h7umPzbbXUOQVa4=";  // [kx.example.com]:2222

std::string Blob(const char* base64) { return *platform::Base64Decode(base64); }

std::string Line(const std::string& hosts, const char* key, const char* type = "ssh-ed25519") {
  return hosts + " " + type + " " + key + " comment\n";
}

TEST(KnownHosts, TheLineThatDecides) {
  struct Case {
    const char* name;
    std::string text;
    std::string host;
    int port;
    HostKeyVerdict verdict;
    int line;
  };
  const Case cases[] = {
      {"plain name", Line("kx.example.com", kKey), "kx.example.com", 22, HostKeyVerdict::Matches,
       1},
      {"letter case aside", Line("KX.Example.com", kKey), "kx.example.COM", 22,
       HostKeyVerdict::Matches, 1},
      {"one of a list", Line("a.example.com,kx.example.com,10.0.0.1", kKey), "kx.example.com", 22,
       HostKeyVerdict::Matches, 1},
      {"another port is bracketed", Line("kx.example.com", kKey), "kx.example.com", 2222,
       HostKeyVerdict::Unknown, 0},
      {"bracketed with its port", Line("[kx.example.com]:2222", kKey), "kx.example.com", 2222,
       HostKeyVerdict::Matches, 1},
      {"hashed by ssh-keygen", "# made by ssh-keygen -H\n" + Line(kHashed, kKey), "kx.example.com",
       2222, HostKeyVerdict::Matches, 2},
      {"hashed, another host", Line(kHashed, kKey), "kx.example.org", 2222, HostKeyVerdict::Unknown,
       0},
      {"wildcards", Line("*.example.com", kKey), "kx.example.com", 22, HostKeyVerdict::Matches, 1},
      {"a question mark is one character", Line("k?.example.com", kKey), "kxx.example.com", 22,
       HostKeyVerdict::Unknown, 0},
      {"a negation wins", Line("*.example.com,!kx.example.com", kKey), "kx.example.com", 22,
       HostKeyVerdict::Unknown, 0},
      {"another key of the type", "\n\n" + Line("kx.example.com", kOther), "kx.example.com", 22,
       HostKeyVerdict::Differs, 3},
      {"the matching line over an older one",
       Line("kx.example.com", kOther) + Line("kx.example.com", kKey), "kx.example.com", 22,
       HostKeyVerdict::Matches, 2},
      {"another type is no verdict", Line("kx.example.com", "AAAAB3NzaC1yc2E=", "ssh-rsa"),
       "kx.example.com", 22, HostKeyVerdict::Unknown, 0},
      {"revoked, for any host",
       "@revoked * ssh-ed25519 " + std::string(kKey) + "\n" + Line("kx.example.com", kKey),
       "kx.example.com", 22, HostKeyVerdict::Revoked, 1},
      {"a certificate authority names no host key",
       "@cert-authority kx.example.com ssh-ed25519 " + std::string(kKey) + "\n", "kx.example.com",
       22, HostKeyVerdict::Unknown, 0},
      {"lines it cannot read are passed over",
       "kx.example.com\nkx.example.com ssh-ed25519 !!notbase64\n\r\n" +
           Line("kx.example.com", kKey),
       "kx.example.com", 22, HostKeyVerdict::Matches, 4},
      {"CRLF endings", "kx.example.com ssh-ed25519 " + std::string(kKey) + "\r\n", "kx.example.com",
       22, HostKeyVerdict::Matches, 1},
  };
  for (const Case& c : cases) {
    auto found = LookUpHostKey(c.text, c.host, c.port, "ssh-ed25519", Blob(kKey));
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->verdict, c.verdict) << c.name;
    EXPECT_EQ(found->line, c.line) << c.name;
  }
}

TEST(KnownHosts, TheTypesKnownForAHostComeInFileOrder) {
  const std::string text = Line("kx.example.com", "AAAAB3NzaC1yc2E=", "ssh-rsa") +
                           Line("other.example.com", kKey, "ecdsa-sha2-nistp256") +
                           Line("kx.example.com", kKey) + Line("kx.example.com", kOther);
  auto found = LookUpHostKey(text, "kx.example.com", 22, "", "");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->knownTypes, (std::vector<std::string>{"ssh-rsa", "ssh-ed25519"}));
  EXPECT_EQ(found->verdict, HostKeyVerdict::Unknown);
}

TEST(KnownHosts, AFileTooLargeIsRefused) {
  const std::string text(kKnownHostsMaxBytes + 1, '#');
  auto found = LookUpHostKey(text, "kx.example.com", 22, "ssh-ed25519", Blob(kKey));
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().message(), "larger than 8 MiB");
}

}  // namespace
}  // namespace ondra::utils
