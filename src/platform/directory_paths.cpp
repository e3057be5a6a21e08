// Lexical path handling: no file system access, so shared by every platform
// (the separator is the only platform-specific part).

#include <vector>

#include "platform/directory.h"

namespace ondra::platform {
namespace {

constexpr char kSeparator = '/';

std::string CleanPath(const std::string& path) {
  const bool rooted = !path.empty() && path.front() == kSeparator;
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part.empty() || part == ".") {
    } else if (part != "..") {
      parts.push_back(part);
    } else if (!parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (!rooted) {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == kSeparator) {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  std::string out = rooted ? std::string(1, kSeparator) : std::string();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kSeparator;
    out += parts[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return CleanPath(name);
  return CleanPath(folder + kSeparator + name);
}

std::string ParentPath(const std::string& path) {
  const std::string clean = CleanPath(path);
  const auto last = clean.rfind(kSeparator);
  if (last == std::string::npos) return ".";
  if (last == 0) return std::string(1, kSeparator);
  return clean.substr(0, last);
}

}  // namespace ondra::platform
