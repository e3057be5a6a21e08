#include "wizard/components/kx/utils/save_params.h"

#include <sstream>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "utils/hide_file.h"
#include "wizard/components/kx/utils/session_json.h"

namespace ondra::wizard::session {
namespace {

std::vector<std::string> Components(const std::string& folder) {
  std::vector<std::string> parts;
  std::stringstream stream(folder);
  std::string part;
  while (std::getline(stream, part, '/')) {
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  return parts;
}

Result<> MakeFolders(const std::string& folder) {
  // Cleaned, so that '/' alone separates the folders below the root (a
  // Windows path may come with '\\' and a drive).
  const std::string clean = platform::JoinPath("", folder);
  const std::string root = platform::PathRoot(clean);
  auto current = platform::Directory::Open(root.empty() ? "." : root);
  if (!current) return Fail(current.error());
  for (const auto& part : Components(clean.substr(root.size()))) {
    // A data folder or a home reached through a symlink is where the user
    // keeps the records; only the file written at the end is never a link.
    auto child = current->OpenChild(part, 0700, platform::Directory::Links::Follow);
    if (!child) return Fail(child.error());
    current = std::move(child);
  }
  return {};
}

}  // namespace

Result<> SaveParams(const nlohmann::json& object, const std::string& path) {
  const std::string text = FormatParams(object);
  if (auto slash = path.rfind('/'); slash != std::string::npos) {
    if (auto made = MakeFolders(path.substr(0, slash)); !made) {
      return FailWrap("error creating folder", made.error());
    }
  }
  if (auto written = platform::WritePrivateFileAtomically(path, text); !written) {
    return FailWrap("error writing parameters", written.error());
  }
  if (path.find(".lastsession") != std::string::npos) {
    if (auto hidden = utils::HideFile(path); !hidden) return Fail(hidden.error());
  }
  return {};
}

Result<> SaveParams(const DataStore& data, const std::string& path) {
  return SaveParams(StoreToJson(data), path);
}

}  // namespace ondra::wizard::session
