/*
 * Joins the project check to its path source: InitialiseProject hands a pather to a checker and
 * the checker to Initialise, and each layer that fails wraps the cause in its own message.
 */
#include "utils/initialise.h"

#include "utils/tproject_path.h"

namespace ondra::utils {

Result<> Initialise(TarrowProjectChecker& checker) {
  if (auto checked = checker.CheckTarrowProject(); !checked) {
    return FailWrap("error checking Tarrow project", checked.error());
  }
  return {};
}

Result<std::string> WorkingDirectoryPather::TProjectPath() {
  auto path = utils::TProjectPath();
  if (!path) return FailWrap("error getting Tarrow project path", path.error());
  return path;
}

Result<> ProjectFolderChecker::CheckTarrowProject() {
  if (auto checked = utils::CheckTarrowProject(pather_); !checked) {
    return FailWrap("error checking Tarrow project", checked.error());
  }
  return {};
}

Result<> InitialiseProject() {
  // Declared before the checker, which keeps a reference to it.
  WorkingDirectoryPather pather;
  ProjectFolderChecker checker(pather);
  return Initialise(checker);
}

}  // namespace ondra::utils
