#include "utils/folder_validation.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "utils/sha256.h"

namespace ondra::utils {
namespace {

// ManifestScanner reads the manifest as the build writes it, without
// building a JSON document first (which costs more than a tenth of the whole
// check): one object whose "files" is an array of objects with the strings
// "path" and "hash", and besides them only objects, arrays and strings
// without escapes or bytes beyond ASCII. It gives up on any other text, which
// the general decoder then reads; both read the same files from a text that
// both accept.
class ManifestScanner {
 public:
  explicit ManifestScanner(std::string_view text) : text_(text) {}

  std::optional<Manifest> Scan() {
    Manifest manifest;
    bool files = false;
    if (!Take('{')) return std::nullopt;
    do {
      std::string_view key;
      if (!String(key) || !Take(':')) return std::nullopt;
      if (key == "files") {
        if (files || !Files(manifest.Files)) return std::nullopt;
        files = true;
      } else if (!SkipValue(0)) {
        return std::nullopt;
      }
    } while (Take(','));
    if (!Take('}') || !files) return std::nullopt;
    SkipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return manifest;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

  bool String(std::string_view& value) {
    if (!Take('"')) return false;
    const std::size_t start = at_;
    for (; at_ < text_.size(); ++at_) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        value = text_.substr(start, at_ - start);
        ++at_;
        return true;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
    }
    return false;
  }

  bool Files(std::vector<FileManifest>& files) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!Entry(files.emplace_back())) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Entry(FileManifest& file) {
    bool path = false;
    bool hash = false;
    if (!Take('{')) return false;
    do {
      std::string_view key;
      std::string_view value;
      if (!String(key) || !Take(':')) return false;
      if (key == "path" || key == "hash") {
        bool& seen = key == "path" ? path : hash;
        if (seen || !String(value)) return false;
        seen = true;
        (key == "path" ? file.Path : file.Hash).assign(value);
      } else if (!SkipValue(0)) {
        return false;
      }
    } while (Take(','));
    return Take('}') && path && hash;
  }

  bool SkipValue(int depth) {
    SkipSpace();
    if (at_ == text_.size() || depth > kMaxDepth) return false;
    std::string_view ignored;
    switch (text_[at_]) {
      case '"':
        return String(ignored);
      case '[':
        ++at_;
        if (Take(']')) return true;
        do {
          if (!SkipValue(depth + 1)) return false;
        } while (Take(','));
        return Take(']');
      case '{':
        ++at_;
        if (Take('}')) return true;
        do {
          if (!String(ignored) || !Take(':') || !SkipValue(depth + 1)) return false;
        } while (Take(','));
        return Take('}');
      default:
        return false;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

Result<Manifest> DecodeAnyManifest(std::string_view bytes) {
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

using HexDigest = std::array<char, 64>;

// FileHasher hashes one file after another with one digest and one read
// buffer, so that a file costs its open, its reads and its close and nothing
// else.
class FileHasher {
 public:
  FileHasher() : buffer_(new char[kReadSize]) {}

  // Digest hashes an open file and closes it.
  Result<HexDigest> Digest(FileReader& file, const std::string& path) {
    auto hashed = HashAll(file);
    // Nothing was written, so a failing close loses nothing.
    (void)file.Close();
    if (!hashed) {
      sha_.Reset();
      return FailWrap(fmt::format("failed to copy file contents to hash {}", path), hashed.error());
    }
    return Sha256Hex(sha_.Finish());
  }

 private:
  // One read takes in a whole file of up to this size: every file of the
  // project but a rare large one.
  static constexpr std::size_t kReadSize = 256 * 1024;

  Result<> HashAll(FileReader& file) {
    const std::span<char> buffer(buffer_.get(), kReadSize);
    for (;;) {
      auto count = file.Read(buffer);
      if (!count) return Fail(count.error());
      sha_.Update(std::string_view(buffer.data(), *count));
      // A short read is the end of a file on disk: asking again would only
      // cost a system call per file to hear that. Anything else in a listed
      // file's place at worst reads as differing, and the folder is made
      // again.
      if (*count < buffer.size()) return {};
    }
  }

  Sha256 sha_;
  std::unique_ptr<char[]> buffer_;
};

std::string_view View(const HexDigest& hex) { return {hex.data(), hex.size()}; }

}  // namespace

Result<Manifest> DecodeManifest(std::string_view bytes) {
  if (auto scanned = ManifestScanner(bytes).Scan()) return std::move(*scanned);
  return DecodeAnyManifest(bytes);
}

Result<std::string> CalculateSHA256(FileSystem& fs, const std::string& path) {
  auto file = fs.Open(path);
  if (!file) return FailWrap(fmt::format("failed to open file {}", path), file.error());
  auto digest = FileHasher().Digest(**file, path);
  if (!digest) return Fail(digest.error());
  return std::string(View(*digest));
}

Result<bool> validateAgainstManifest(FileSystem& fs, const std::string& folder,
                                     std::string_view manifest_bytes) {
  auto manifest = DecodeManifest(manifest_bytes);
  if (!manifest) return FailWrap("error decoding manifest:", manifest.error());
  const auto context = [](const std::string& path) {
    return fmt::format("error calculating hash for {}", path);
  };
  FolderPaths paths(folder);
  FileHasher hasher;
  for (const auto& entry : manifest->Files) {
    const std::string& path = paths.Join(entry.Path);
    // Opening first and asking whether the file exists only when that fails
    // gives the same answers as asking first, with one system call less per
    // file on every start.
    auto opened = fs.Open(path);
    if (!opened) {
      if (fs.NotExist(path)) return false;
      return FailWrap(context(path),
                      Wrap(fmt::format("failed to open file {}", path), opened.error()));
    }
    auto digest = hasher.Digest(**opened, path);
    if (!digest) return FailWrap(context(path), digest.error());
    if (View(*digest) != entry.Hash) return false;
  }
  return true;
}

}  // namespace ondra::utils
