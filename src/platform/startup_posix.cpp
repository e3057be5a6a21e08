/*
 * Copies argv without the program's name; an argc of 0 gives an empty list.
 */
#include "platform/startup.h"

namespace ondra::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace ondra::platform
