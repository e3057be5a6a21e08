// bench_project_unzip ARCHIVE.zip FOLDER: extraction of a project archive
// held in memory, as the program does with its embedded one.

#include <cstdio>

#include "utils/file_system.h"
#include "utils/unzip.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE.zip FOLDER\n", argv[0]);
    return 2;
  }
  auto archive = ondra::utils::RealFileSystem().ReadFile(argv[1]);
  if (!archive) {
    std::fprintf(stderr, "%s\n", archive.error().message().c_str());
    return 1;
  }
  if (auto done = ondra::utils::Unzip(*archive, argv[2]); !done) {
    std::fprintf(stderr, "%s\n", done.error().message().c_str());
    return 1;
  }
  return 0;
}
