// make_archive PROJECT_DIR OUTPUT.zip: writes the project folder as a zip
// archive that depends only on the files' names, content and executable bit:
// entries ordered by name, one fixed timestamp, normalised modes. "VERSION"
// is stored uncompressed so that it can be read without inflating.

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "project_tree.h"

namespace {

// 2000-01-01 00:00:00 in MS-DOS form. Set directly rather than from a time_t,
// which libzip would convert through the local time zone.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool ok, zip_t* archive, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + zip_strerror(archive));
}

zip_int64_t AddEntry(zip_t* archive, const ondra::tools::TreeEntry& entry,
                     std::vector<std::unique_ptr<std::string>>& contents) {
  if (entry.folder) return zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
  // libzip reads the buffers only in zip_close, so they must live until then.
  contents.push_back(std::make_unique<std::string>(ReadWhole(entry.source)));
  const std::string& data = *contents.back();
  zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
  Check(source != nullptr, archive, "cannot add " + entry.name);
  const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) zip_source_free(source);
  return index;
}

void AddAll(zip_t* archive, std::vector<ondra::tools::TreeEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  std::vector<std::unique_ptr<std::string>> contents;
  for (const auto& entry : entries) {
    const zip_int64_t index = AddEntry(archive, entry, contents);
    Check(index >= 0, archive, "cannot add " + entry.name);
    const auto at = static_cast<zip_uint64_t>(index);
    const bool stored = entry.folder || entry.name == "VERSION";
    Check(zip_set_file_compression(archive, at, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                   stored ? 0 : 9) == 0,
          archive, "cannot set compression of " + entry.name);
    Check(zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) == 0, archive,
          "cannot set time of " + entry.name);
    Check(zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                           ondra::tools::UnixMode(entry) << 16) == 0,
          archive, "cannot set mode of " + entry.name);
  }
  Check(zip_close(archive) == 0, archive, "cannot write the archive");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROJECT_DIR OUTPUT.zip\n", argv[0]);
    return 2;
  }
  int error = 0;
  zip_t* archive = zip_open(argv[2], ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    std::fprintf(stderr, "cannot create %s (libzip error %d)\n", argv[2], error);
    return 1;
  }
  try {
    AddAll(archive, ondra::tools::WalkProject(argv[1]));
  } catch (const std::exception& e) {
    zip_discard(archive);
    std::fprintf(stderr, "make_archive: %s\n", e.what());
    return 1;
  }
  return 0;
}
