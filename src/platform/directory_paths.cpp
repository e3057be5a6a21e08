// Lexical path handling: no file system access, so shared by every platform.
// Paths come out with '/' on every system (Windows takes it as well), so a
// path made here compares with any other made here. On Windows a path may
// come in with '\' too, and its root is a drive ("C:/"), a share ("//") or
// the current drive's ("/").

#include <cctype>
#include <vector>

#include "platform/directory.h"

namespace ondra::platform {
namespace {

constexpr char kSeparator = '/';

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// RootLength is how much of the path names where it starts rather than a
// folder in it: "/" on POSIX; on Windows "C:", "C:/", "//" or "/".
std::size_t RootLength(const std::string& path) {
#ifdef _WIN32
  std::size_t drive = 0;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    drive = 2;
  }
  if (drive == 0 && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return 2;
  return drive + (path.size() > drive && IsSeparator(path[drive]) ? 1 : 0);
#else
  return !path.empty() && path.front() == kSeparator ? 1 : 0;
#endif
}

std::string CleanPath(const std::string& path) {
  const std::size_t root_length = RootLength(path);
  std::string root = path.substr(0, root_length);
  for (char& c : root) {
    if (IsSeparator(c)) c = kSeparator;
  }
  const bool rooted = !root.empty() && root.back() == kSeparator;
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
  for (std::size_t i = root_length; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      flush();
    } else {
      part += path[i];
    }
  }
  flush();
  std::string out = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kSeparator;
    out += parts[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return CleanPath(name);
  // "/" and "C:/" end in their separator already; one more would make a
  // Windows share of them.
  if (IsSeparator(folder.back())) return CleanPath(folder + name);
  return CleanPath(folder + kSeparator + name);
}

std::string PathRoot(const std::string& path) {
  const std::size_t length = RootLength(path);
  // "C:" alone is the current folder of drive C, not a root.
  if (length == 0 || !IsSeparator(path[length - 1])) return "";
  return path.substr(0, length);
}

std::string ParentPath(const std::string& path) {
  const std::string clean = CleanPath(path);
  const std::size_t root = RootLength(clean);
  const auto last = clean.rfind(kSeparator);
  if (last == std::string::npos || last < root) return root > 0 ? clean.substr(0, root) : ".";
  return clean.substr(0, last);
}

}  // namespace ondra::platform
