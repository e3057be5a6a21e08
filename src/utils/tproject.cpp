/*
 * Compares the project folder on disk with a bundled archive and manifest, and lays it out anew
 * when they disagree. InspectTarrowProject classifies the folder without writing to it;
 * CheckTarrowProject acts on that state, deleting an outdated or damaged folder before Recreate
 * extracts a new one. Failures travel up as Result values, except that an unreadable VERSION entry
 * in the archive goes to log::Fatal. The pather is asked for the path again at several steps, so
 * it must give the same answer throughout a check.
 */
#include "utils/tproject.h"

#include <zip.h>

#include "embedded/ondra_embedded.h"
#include "utils/folder_validation.h"
#include "utils/hide_file.h"
#include "utils/log.h"
#include "utils/unzip.h"

namespace ondra::utils {
namespace {

constexpr std::string_view kPathError = "error getting Tarrow project path";

Result<std::string> ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_file_t* entry = zip_fopen_index(archive, index, 0);
  if (entry == nullptr) return Fail(zip_strerror(archive));
  std::string content;
  char buffer[4096];
  for (;;) {
    const zip_int64_t count = zip_fread(entry, buffer, sizeof buffer);
    if (count < 0) {
      // The message belongs to the entry, so the Error is built before zip_fclose frees it.
      Error cause(zip_file_strerror(entry));
      zip_fclose(entry);
      return Fail(cause);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  zip_fclose(entry);
  return content;
}

// Recreate lays the archive out in a staging folder beside the project
// folder and gives it the project folder's name only when complete. An
// interrupted start thus never leaves a half-made project folder, which the
// next start could not repair when it lacks its VERSION file; a staging
// folder left behind is thrown away on the next try.
Result<> Recreate(const std::string& folder, const ProjectBundle& bundle, FileSystem& fs) {
  const std::string staging = folder + ".partial";
  auto made = fs.RemoveAll(staging);
  if (made) made = fs.MakeDirectory(staging);
  if (!made) return FailWrap("error creating project folder", made.error());
  if (auto unzipped = Unzip(bundle.archive, staging); !unzipped) return unzipped;
  // The project folder must be gone by now, which CheckTarrowProject sees to. When extraction
  // fails, this line is not reached and the next check finds the folder missing and starts again.
  if (auto moved = fs.Rename(staging, folder); !moved) {
    return FailWrap("error creating project folder", moved.error());
  }
  if (auto hidden = HideFile(folder); !hidden) {
    return FailWrap("error setting folder hidden", hidden.error());
  }
  return {};
}

// StateOf tells whether an existing folder can be kept as it is.
Result<ProjectState> StateOf(TProjectPather& pather, const std::string& folder,
                             const ProjectBundle& bundle, FileSystem& fs) {
  auto folder_version = projectVersion(pather, fs);
  // Returning an error instead of a state keeps CheckTarrowProject from deleting a folder whose
  // version is unknown.
  if (!folder_version) return Fail(folder_version.error());
  auto archive_version = getVersionFromZip(bundle.archive);
  if (!archive_version) return Fail(archive_version.error());
  // The whole contents are compared, so "1.2" and "1.2" with a newline count as different. The
  // manifest is consulted only once the versions agree.
  if (*folder_version != *archive_version) return ProjectState::Outdated;
  auto valid = validateAgainstManifest(fs, folder, bundle.manifest);
  if (!valid) return FailWrap("error validating project", valid.error());
  return *valid ? ProjectState::Intact : ProjectState::Damaged;
}

}  // namespace

ProjectBundle EmbeddedProject() {
  return {embedded::project::Find("project.zip").value_or(""),
          embedded::project::Find("manifest.json").value_or("")};
}

Result<bool> projectExists(TProjectPather& pather, FileSystem& fs) {
  auto folder = pather.TProjectPath();
  if (!folder) return FailWrap(kPathError, folder.error());
  // A folder whose existence is in doubt counts as existing, so the check goes on to read its
  // VERSION file rather than lay out a new folder.
  return !fs.NotExist(*folder);
}

Result<> projectDelete(TProjectPather& pather, FileSystem& fs) {
  auto folder = pather.TProjectPath();
  if (!folder) return FailWrap(kPathError, folder.error());
  if (auto removed = fs.RemoveAll(*folder); !removed) {
    return FailWrap("error deleting project", removed.error());
  }
  return {};
}

Result<std::string> projectVersion(TProjectPather& pather, FileSystem& fs) {
  auto folder = pather.TProjectPath();
  if (!folder) return FailWrap(kPathError, folder.error());
  auto content = fs.ReadFile(JoinPath(*folder, "VERSION"));
  if (!content) return FailWrap("error reading version file", content.error());
  return content;
}

Result<std::string> getVersionFromZip(std::string_view bytes) {
  auto archive = OpenZip(bytes);
  if (!archive) return Fail(archive.error());
  // The lookup covers the full entry name, so "sub/VERSION" does not match.
  const zip_int64_t index = zip_name_locate(archive->get(), "VERSION", ZIP_FL_ENC_RAW);
  if (index < 0) return std::string();
  auto content = ReadEntry(archive->get(), static_cast<zip_uint64_t>(index));
  if (!content) log::Fatal("Error opening VERSION file: {}", content.error().message());
  return content;
}

Result<ProjectState> InspectTarrowProject(TProjectPather& pather, const ProjectBundle& bundle,
                                          FileSystem& fs) {
  auto folder = pather.TProjectPath();
  if (!folder) return FailWrap(kPathError, folder.error());
  auto exists = projectExists(pather, fs);
  if (!exists) return FailWrap("error checking if project exists", exists.error());
  // This comes before StateOf, which would report a missing folder as a failure to read its
  // VERSION file.
  if (!*exists) return ProjectState::Missing;
  return StateOf(pather, *folder, bundle, fs);
}

Result<ProjectState> InspectTarrowProject(TProjectPather& pather) {
  return InspectTarrowProject(pather, EmbeddedProject(), RealFileSystem());
}

Result<> CheckTarrowProject(TProjectPather& pather, const ProjectBundle& bundle, FileSystem& fs) {
  auto state = InspectTarrowProject(pather, bundle, fs);
  if (!state) return Fail(state.error());
  if (*state == ProjectState::Intact) return {};
  // Only Outdated and Damaged get here. Deleting first frees the name that Recreate renames its
  // staging folder to.
  if (*state != ProjectState::Missing) {
    if (auto deleted = projectDelete(pather, fs); !deleted) return deleted;
  }
  auto folder = pather.TProjectPath();
  if (!folder) return FailWrap(kPathError, folder.error());
  return Recreate(*folder, bundle, fs);
}

Result<> CheckTarrowProject(TProjectPather& pather) {
  return CheckTarrowProject(pather, EmbeddedProject(), RealFileSystem());
}

}  // namespace ondra::utils
