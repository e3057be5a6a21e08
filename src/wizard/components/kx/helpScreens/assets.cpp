/*
 * Turns a help page's name into its text: AssetFrom normalizes the name, asks the store for the
 * compressed bytes and passes them through loadAsset to Gunzip. Each step that fails wraps the
 * cause in its own message.
 */
#include "wizard/components/kx/helpScreens/assets.h"

#include <algorithm>

#include "embedded/ondra_help_assets.h"

namespace ondra::wizard::helpScreens {
namespace {

Result<std::string> loadAsset(std::string_view stored, std::string_view name) {
  auto text = Gunzip(stored);
  if (!text) return Fail(fmt::format("Read \"{}\": {}", name, text.error().message()));
  return text;
}

}  // namespace

Result<std::string> AssetFrom(const AssetStore& store, std::string_view name) {
  std::string key(name);
  std::replace(key.begin(), key.end(), '\\', '/');
  const auto stored = store(key);
  if (!stored) return Fail(fmt::format("Asset {} not found", name));
  // The inner message quotes the normalized key, the outer one the caller's spelling.
  auto text = loadAsset(*stored, key);
  if (!text)
    return Fail(fmt::format("Asset {} can't read by error: {}", name, text.error().message()));
  return text;
}

Result<std::string> Asset(std::string_view name) { return AssetFrom(&embedded::help::Find, name); }

// The returned views own no text; they refer to the names of the embedded blobs.
std::vector<std::string_view> AssetNames() {
  std::vector<std::string_view> names;
  for (const auto& blob : embedded::help::All()) names.push_back(blob.name);
  return names;
}

}  // namespace ondra::wizard::helpScreens
