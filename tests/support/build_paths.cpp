/*
 * Hands out paths from build-defined macros, fixed when this file is compiled.
 */
#include "support/build_paths.h"

namespace ondra::test {

const char* OndraBinary() { return ONDRA_BINARY_PATH; }
const char* SimulatorDir() { return ONDRA_SIMULATOR_DIR; }
const char* SourceDir() { return ONDRA_SOURCE_DIR; }

}  // namespace ondra::test
