// bench_project_validate FOLDER MANIFEST.json: the start-up check of a
// project folder. Exits 0 when the folder matches the manifest.

#include <cstdio>

#include "utils/file_system.h"
#include "utils/folder_validation.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER MANIFEST.json\n", argv[0]);
    return 2;
  }
  auto& fs = ondra::utils::RealFileSystem();
  auto manifest = fs.ReadFile(argv[2]);
  if (!manifest) {
    std::fprintf(stderr, "%s\n", manifest.error().message().c_str());
    return 1;
  }
  auto valid = ondra::utils::validateAgainstManifest(fs, argv[1], *manifest);
  if (!valid) {
    std::fprintf(stderr, "%s\n", valid.error().message().c_str());
    return 1;
  }
  return *valid ? 0 : 3;
}
