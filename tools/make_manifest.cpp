// make_manifest PROJECT_DIR OUTPUT.json: lists every file of the project with
// the SHA-256 of its content, in depth-first order by name, as
// {"files":[{"hash":"…","path":"…"},…]}.

#include <openssl/evp.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "project_tree.h"

namespace {

// Reads each file in blocks, so its size does not decide memory use, and returns the digest as
// lowercase hex. main collects one record per file in walk order; an exception from the walk or a
// hash ends the run with exit code 1.
std::string Sha256Hex(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  char buffer[1 << 16];
  // The last, short block makes read() fail, yet its bytes still count: 70000 bytes arrive as
  // 65536, then 4464, and a final read of 0 ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(in.gcount()));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3a gives "3", then "a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROJECT_DIR OUTPUT.json\n", argv[0]);
    return 2;
  }
  try {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& entry : ondra::tools::WalkProject(argv[1])) {
      // The walk lists a folder's files as entries of their own, so only empty folders go
      // unrecorded.
      if (entry.folder) continue;
      files.push_back({{"path", entry.name}, {"hash", Sha256Hex(entry.source)}});
    }
    // Opened only after every hash succeeded, so an earlier failure leaves an existing manifest
    // untouched.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"files", files}}.dump(2) << '\n';
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_manifest: %s\n", e.what());
    return 1;
  }
  return 0;
}
