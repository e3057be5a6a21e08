#pragma once

#include "base/error.h"
#include "utils/tproject.h"

namespace ondra::utils {

// Initialise makes sure the project folder is usable, through the checker;
// "error checking Tarrow project: <cause>".
Result<> Initialise(TarrowProjectChecker& checker);

// WorkingDirectoryPather places the project folder in the working directory
// (utils::TProjectPath); "error getting Tarrow project path: <cause>".
class WorkingDirectoryPather : public TProjectPather {
 public:
  Result<std::string> TProjectPath() override;
};

// ProjectFolderChecker checks the project folder with the embedded project
// and the pather it is given, which must outlive it; "error checking Tarrow
// project: <cause>".
class ProjectFolderChecker : public TarrowProjectChecker {
 public:
  explicit ProjectFolderChecker(TProjectPather& pather) : pather_(pather) {}
  Result<> CheckTarrowProject() override;

 private:
  TProjectPather& pather_;
};

// InitialiseProject is what the command line's pre-run hooks call: Initialise
// with a ProjectFolderChecker over the working directory.
Result<> InitialiseProject();

}  // namespace ondra::utils
