#pragma once

// The compiler-hosts screen's own words.

namespace ondra::wizard::screens::compilers {

inline constexpr const char* kTitle = "Install - Compiler hosts";
inline constexpr const char* kHelpAsset = "compilers.md";
inline constexpr const char* kListKey = "compiler_hosts";
inline constexpr const char* kPlaceholder = "compiler1.example.com";
// Room for some hundred compiler names.
inline constexpr int kCharLimit = 2000;

// With the determined count and "s" when it is more than one.
inline constexpr const char* kCountIntro =
    "You determined that {} compiler{} would be sufficient for your environment.\n\n";
inline constexpr const char* kOptionalIntro =
    "Optionally, you can add compilers to your installation.\n\n";
inline constexpr const char* kEnterIntro =
    "Enter a hostname for each compiler you want to add. Use the ENTER key to add a new line for "
    "each hostname.\n\n"
    "Enter compiler hostnames:\n";

inline constexpr const char* kInvalidLines =
    "\n- The following lines have invalid compiler hostnames: ";
// With the list's length and the limit.
inline constexpr const char* kTooLong =
    "\n- The compiler hostnames take {} characters, more than the {} that fit.";
inline constexpr const char* kNoValidLine = "\n- Enter at least one valid compiler hostname";
inline constexpr const char* kAddAnother =
    "\nPress ENTER to add another hostname or CTRL+N to proceed to the next step.";

}  // namespace ondra::wizard::screens::compilers
