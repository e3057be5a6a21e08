#include "utils/folder_validation.h"

#include <openssl/evp.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace ondra::utils {
namespace {

Result<Manifest> DecodeManifest(std::string_view bytes) {
  try {
    const auto json = nlohmann::json::parse(bytes);
    Manifest manifest;
    for (const auto& file : json.at("files")) {
      manifest.Files.push_back(
          {file.at("path").get<std::string>(), file.at("hash").get<std::string>()});
    }
    return manifest;
  } catch (const nlohmann::json::exception& e) {
    return Fail(e.what());
  }
}

std::string Hex(const unsigned char* bytes, unsigned int length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xf];
  }
  return hex;
}

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Fetched once: an implicit fetch on every file costs more than hashing a
// small one.
const EVP_MD* Sha256() {
  static const EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return digest;
}

Result<> HashAll(FileReader& file, EVP_MD_CTX* context) {
  char buffer[1 << 16];
  for (;;) {
    auto count = file.Read(buffer);
    if (!count) return Fail(count.error());
    if (*count == 0) return {};
    if (EVP_DigestUpdate(context, buffer, *count) != 1) return Fail("digest update failed");
  }
}

// Sha256Of hashes an open file and closes it.
Result<std::string> Sha256Of(FileReader& file, const std::string& path) {
  DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  auto hashed = context && Sha256() && EVP_DigestInit_ex(context.get(), Sha256(), nullptr) == 1
                    ? HashAll(file, context.get())
                    : Result<>(Fail("digest set-up failed"));
  // Nothing was written, so a failing close loses nothing.
  (void)file.Close();
  if (!hashed) {
    return FailWrap(fmt::format("failed to copy file contents to hash {}", path), hashed.error());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
    return FailWrap(fmt::format("failed to copy file contents to hash {}", path),
                    Error("digest final failed"));
  }
  return Hex(digest, length);
}

}  // namespace

Result<std::string> CalculateSHA256(FileSystem& fs, const std::string& path) {
  auto file = fs.Open(path);
  if (!file) return FailWrap(fmt::format("failed to open file {}", path), file.error());
  return Sha256Of(**file, path);
}

Result<bool> validateAgainstManifest(FileSystem& fs, const std::string& folder,
                                     std::string_view manifest_bytes) {
  auto manifest = DecodeManifest(manifest_bytes);
  if (!manifest) return FailWrap("error decoding manifest:", manifest.error());
  for (const auto& entry : manifest->Files) {
    const std::string path = JoinPath(folder, entry.Path);
    const std::string context = fmt::format("error calculating hash for {}", path);
    // Opening first and asking whether the file exists only when that fails
    // gives the same answers as asking first, with one system call less per
    // file on every start.
    auto opened = fs.Open(path);
    if (!opened) {
      if (fs.NotExist(path)) return false;
      return FailWrap(context, Wrap(fmt::format("failed to open file {}", path), opened.error()));
    }
    auto hash = Sha256Of(**opened, path);
    if (!hash) return FailWrap(context, hash.error());
    if (*hash != entry.Hash) return false;
  }
  return true;
}

}  // namespace ondra::utils
