#pragma once

// The managed-nodes screen's own words.

namespace ondra::wizard::screens::phase1::managingNodes {

inline constexpr const char* kTitle = "Install - Managing nodes";
inline constexpr const char* kHelpAsset = "managingNodes.md";
inline constexpr const char* kPrompt = "How many nodes do you plan on managing?\n\n";

inline constexpr const char* kFewer = "Fewer than 2,000 nodes";
inline constexpr const char* kUpTo = "Up to 20,000 nodes";
inline constexpr const char* kMore = "More than 20,000 nodes";

// The count each row stands for, kept as decimal text: each lies on the
// side of the compiler and database thresholds that its label promises.
inline constexpr const char* kFewerCount = "1999";
inline constexpr const char* kUpToCount = "19999";
inline constexpr const char* kMoreCount = "20000";

}  // namespace ondra::wizard::screens::phase1::managingNodes
