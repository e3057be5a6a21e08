#pragma once

// Where the programs under test were built, and the source tree they came
// from. The paths live in one small object of their own (build_paths.cpp)
// so that no other test source holds this build's absolute paths, and a
// clone elsewhere compiles the same test sources from the compiler cache.
namespace ondra::test {

const char* OndraBinary();   // the ondra program
const char* SimulatorDir();  // the folder holding the tool simulator, named tarrow
const char* SourceDir();     // the root of the source tree

// What separates the folders in PATH.
#ifdef _WIN32
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr char kPathListSeparator = ':';
#endif

}  // namespace ondra::test
