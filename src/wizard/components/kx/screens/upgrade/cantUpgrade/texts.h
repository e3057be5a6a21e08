#pragma once

// The cannot-upgrade screen's own words.

namespace ondra::wizard::screens::upgrade::cantUpgrade {

inline constexpr const char* kTitle = "Upgrade - Current installation information - Details";
inline constexpr const char* kUnable = "❌ Unable to proceed with upgrade.\n\n";
// "{}" the program's version, then kOlder or kNotNewer.
inline constexpr const char* kComparison =
    "The Kolvex versions available in Ondra {} are {} your currently installed Kolvex "
    "version.\n";
inline constexpr const char* kOlder = "older than";
// Some carried release is the installed one.
inline constexpr const char* kNotNewer = "not newer than";
inline constexpr const char* kAvailable = "\nAvailable Kolvex Versions in Ondra {}\n";
inline constexpr const char* kRelease = "- Version: {}\n Release Date: {}\n";
// The same on one line, and the whole list on one line, for a short terminal.
inline constexpr const char* kReleaseLine = "- Version: {}, Release Date: {}\n";
inline constexpr const char* kReleaseItem = "{} ({})";
inline constexpr const char* kDownload =
    "\nTo upgrade to the latest version of Kolvex in either the leading-edge or the LTS release "
    "track, download and run the latest version of Ondra from: {} \n\n";
inline constexpr const char* kViewDetails =
    "To view your current installation details, press CTRL+D.\n\n";
inline constexpr const char* kHelp = "CTRL+E: exit  CTRL+D: details";

inline constexpr const char* kVersionLine = "Kolvex version: {}\n";
inline constexpr const char* kConvertLine = "Convert required: {}\n";
inline constexpr const char* kPrimaryLine = "Primary host: {}\n";
inline constexpr const char* kReplicaLine = "Primary replica: {}\n";
inline constexpr const char* kCompilersLine = "Compilers: {}\n";
inline constexpr const char* kDatabaseLine = "Database host: {}\n";
inline constexpr const char* kDatabaseReplicaLine = "Database replica: {}\n";
inline constexpr const char* kReturn = "Press any key to return";

}  // namespace ondra::wizard::screens::upgrade::cantUpgrade
