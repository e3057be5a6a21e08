/*
 * Builds the project folder's path from the current directory at each call, so changing directory
 * changes the result.
 */
#include "utils/tproject_path.h"

#include <filesystem>
#include <system_error>

namespace ondra::utils {

Result<std::string> TProjectPath() {
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  if (error) return FailWrap("error getting working directory", Error(error.message()));
  return (cwd / ".TProject").string();
}

}  // namespace ondra::utils
