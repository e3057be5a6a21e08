#pragma once

// What Windows decides from a name or a file's tag alone, kept free of the
// system's headers so that it is tested on every system.

#include <cstdint>
#include <string_view>

namespace ondra::platform {

// IsOneWindowsEntry tells whether name, put below a folder, names exactly
// one new entry of that folder and nothing else: not empty, "." or "..";
// no separator, drive or stream colon, wildcard, redirection character or
// control character; not ending in a dot or a blank (Windows drops them, so
// "a." would be "a"); and not a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,
// CONIN$, CONOUT$ in any case, with any extension: "aux.txt" is AUX too).
bool IsOneWindowsEntry(std::string_view name);

// The file attribute that marks a reparse point, and the bit of its tag
// that marks a tag standing for another name (a symbolic link, a junction,
// a mount point), as the system headers define them.
inline constexpr std::uint32_t kReparsePointAttribute = 0x400;
inline constexpr std::uint32_t kNameSurrogateTagBit = 0x20000000;

// IsNameSurrogate tells whether a file with these attributes and this
// reparse tag leads to another name: what is refused as a link. Other
// reparse points (deduplicated, compressed, cloud or app-execution files)
// are the file itself.
bool IsNameSurrogate(std::uint32_t attributes, std::uint32_t reparseTag);

// OwnerAccepted tells whether a file counts as this user's: its owner is
// this user, or its volume keeps no owners at all (FAT, exFAT), where no
// other user can own it either.
bool OwnerAccepted(bool volumeKeepsOwners, bool ownedByUser);

}  // namespace ondra::platform
