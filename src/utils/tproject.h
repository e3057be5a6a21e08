#pragma once

// The project folder: the orchestration project that the program carries as
// an archive, laid out as ".TProject" in the working directory and kept
// identical to the manifest.

#include <string>
#include <string_view>

#include "base/error.h"
#include "utils/file_system.h"

namespace ondra::utils {

// TProjectPather tells where the project folder is.
class TProjectPather {
 public:
  virtual ~TProjectPather() = default;
  virtual Result<std::string> TProjectPath() = 0;
};

// TarrowProjectChecker makes sure the project folder is usable.
class TarrowProjectChecker {
 public:
  virtual ~TarrowProjectChecker() = default;
  virtual Result<> CheckTarrowProject() = 0;
};

// ProjectBundle is a project archive and the manifest of its files. The
// views must outlive every call they are handed to.
struct ProjectBundle {
  std::string_view archive;
  std::string_view manifest;
};

// EmbeddedProject is the bundle carried in the program's read-only data.
ProjectBundle EmbeddedProject();

// CheckTarrowProject lays out the project folder when it is missing, and
// replaces it when its VERSION differs from the archive's or when a listed
// file is missing or differs from the manifest. A folder that matches is
// left untouched. A folder without a readable VERSION file is an error and
// stays as it was. A new folder is extracted beside it under a staging name
// and renamed into place when complete.
Result<> CheckTarrowProject(TProjectPather& pather);
// The same with a given bundle and file system (tests).
Result<> CheckTarrowProject(TProjectPather& pather, const ProjectBundle& bundle, FileSystem& fs);

// What the check would do to the project folder, found without changing it.
enum class ProjectState {
  Intact,    // left as it is
  Missing,   // laid out
  Outdated,  // replaced: its VERSION differs from the archive's
  Damaged,   // replaced: a listed file is missing or differs
};

// InspectTarrowProject is the check in report-only mode: the same tests,
// and nothing written. Errors are the check's own.
Result<ProjectState> InspectTarrowProject(TProjectPather& pather);
Result<ProjectState> InspectTarrowProject(TProjectPather& pather, const ProjectBundle& bundle,
                                          FileSystem& fs);

// The steps of the check.

// projectExists is true unless the file system reports that the folder does
// not exist.
Result<bool> projectExists(TProjectPather& pather, FileSystem& fs);
// projectDelete removes the folder with everything in it; a missing folder
// is no error.
Result<> projectDelete(TProjectPather& pather, FileSystem& fs);
// projectVersion is the whole content of the folder's VERSION file.
Result<std::string> projectVersion(TProjectPather& pather, FileSystem& fs);
// getVersionFromZip is the whole content of the archive's first entry named
// exactly "VERSION", or empty text when there is none. An entry that exists
// but cannot be read means the program's own data is damaged: the process
// ends with status 1.
Result<std::string> getVersionFromZip(std::string_view archive);

}  // namespace ondra::utils
