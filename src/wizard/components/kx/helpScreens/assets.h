#pragma once

// The help pages of the wizard's screens: Markdown texts carried inside the
// program, gzip-compressed, looked up by name.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace ondra::wizard::helpScreens {

// Asset returns the Markdown of the named help page ("installType.md").
// Backslashes in the name count as "/"; names are case-sensitive. Errors:
// "Asset <name> not found" and "Asset <name> can't read by error: <cause>",
// both with the name as the caller passed it.
Result<std::string> Asset(std::string_view name);

// AssetNames lists every help page carried in the program.
std::vector<std::string_view> AssetNames();

// A store of compressed pages: the gzip bytes of a name, or nothing.
using AssetStore = std::function<std::optional<std::string_view>(std::string_view)>;

// AssetFrom is Asset over any store (Asset uses the embedded one).
Result<std::string> AssetFrom(const AssetStore& store, std::string_view name);

// Gunzip inflates one gzip member; a damaged or truncated stream is an error.
Result<std::string> Gunzip(std::string_view compressed);

}  // namespace ondra::wizard::helpScreens
