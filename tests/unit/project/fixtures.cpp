#include "fixtures.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif
#include <zip.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

namespace ondra::testing {

// The random numbers keep tests that run at the same time out of each other's folders.
// current_test_info() is null outside a running test, hence the fallback label.
TempFolder::TempFolder() {
  std::random_device random;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string label = test ? test->name() : "project";
  path_ = fs::temp_directory_path() / ("ondra-" + label.substr(0, 40) + "-" +
                                       std::to_string(random()) + std::to_string(random()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error_code remove_all does not throw for a file system error, which a destructor must
  // not let out; a folder that cannot be removed stays behind.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("making a test archive: " + what);
}

std::string ReadSource(zip_source_t* source) {
  zip_stat_t stat;
  Require(zip_source_stat(source, &stat) == 0, "stat");
  Require(zip_source_open(source) == 0, "open");
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
  zip_source_close(source);
  // A failed read gives -1 and a short one fewer bytes than the stat promised; both throw here.
  Require(read == static_cast<zip_int64_t>(stat.size), "read");
  return bytes;
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  Require(buffer != nullptr, "buffer");
  // zip_open_from_source takes over one reference and zip_close gives it up. This second one keeps
  // the written bytes readable afterwards, until zip_source_free drops it.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  Require(archive != nullptr, "open");
  for (const auto& entry : entries) {
    const bool folder = !entry.name.empty() && entry.name.back() == '/';
    zip_int64_t index;
    if (folder) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The last argument, 0, leaves the bytes with the caller. libzip reads them only in
      // zip_close, so entries must stay alive and unchanged until then.
      zip_source_t* data =
          zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_RAW);
    }
    Require(index >= 0, "add " + entry.name + ": " + zip_strerror(archive));
    // The Unix type bits for a folder and a regular file. A file with the default mode becomes
    // 0100644, moved into the upper half of the attributes.
    const unsigned type = folder ? 0040000 : 0100000;
    // Stored, so that a test can find and damage an entry's bytes.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     (type | entry.mode) << 16);
  }
  // The archive is written only now, so the buffer must not be read earlier.
  Require(zip_close(archive) == 0, "close");
  std::string bytes = ReadSource(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// The digest from the system's own library (OpenSSL, or BCrypt on Windows),
// not ours: the tests check our SHA-256 against it.
std::string Sha256Hex(std::string_view data) {
  unsigned char digest[32];
  unsigned int length = sizeof digest;
#ifdef _WIN32
  BCRYPT_ALG_HANDLE sha256 = nullptr;
  bool hashed =
      BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&sha256, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
      BCRYPT_SUCCESS(::BCryptHash(sha256, nullptr, 0,
                                  reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                                  static_cast<ULONG>(data.size()), digest, length));
  if (sha256 != nullptr) ::BCryptCloseAlgorithmProvider(sha256, 0);
  if (!hashed) throw std::runtime_error("BCryptHash failed");
#else
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
#endif
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // High half first: the byte 0xba gives "ba".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xf];
  }
  return hex;
}

// Names go in without JSON escaping, so they must hold no quotes, backslashes or control
// characters. An empty list gives {"files":[]}.
std::string MakeManifest(const std::vector<ZipEntry>& files) {
  std::string json = R"({"files":[)";
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) json += ",";
    json +=
        R"({"path":")" + files[i].name + R"(","hash":")" + Sha256Hex(files[i].content) + R"("})";
  }
  return json + "]}";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, std::string_view text) {
  // Replaces what the file held, but does not create its parent folder, which must exist.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    // Asked before is_directory(), which follows links and would record a link to a folder as a
    // folder.
    if (entry.is_symlink()) {
      found[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      found[name] = "<folder>";
    } else {
      found[name] = ReadText(entry.path());
    }
  }
  return found;
}

Result<std::string> FixedPather::TProjectPath() {
  // An empty message means success, so Failing needs a text that is not empty.
  if (!error_.empty()) return Fail(error_);
  return path_;
}

namespace {

// Lets opening succeed and the first read fail, so that tests can tell the two errors apart.
class FailingReader : public utils::FileReader {
 public:
  Result<std::size_t> Read(std::span<char>) override { return Fail("boom"); }
  Result<> Close() override { return {}; }
};

}  // namespace

bool FaultyFileSystem::NotExist(const std::string& path) {
  return utils::RealFileSystem().NotExist(path);
}

Result<std::unique_ptr<utils::FileReader>> FaultyFileSystem::Open(const std::string& path) {
  if (fail_open) return Fail("boom");
  // The real file is not touched, so even a missing path opens. fail_open wins when both are set.
  if (fail_read) return std::make_unique<FailingReader>();
  return utils::RealFileSystem().Open(path);
}

Result<std::string> FaultyFileSystem::ReadFile(const std::string& path) {
  if (fail_read_file) return Fail("boom");
  return utils::RealFileSystem().ReadFile(path);
}

Result<> FaultyFileSystem::RemoveAll(const std::string& path) {
  // Counted before the flag is looked at, so failed attempts count too.
  ++removes;
  if (fail_remove) return Fail("boom");
  return utils::RealFileSystem().RemoveAll(path);
}

Result<> FaultyFileSystem::MakeDirectory(const std::string& path) {
  ++made_directories;
  if (fail_make_directory) return Fail("boom");
  return utils::RealFileSystem().MakeDirectory(path);
}

Result<> FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  if (fail_rename) return Fail("boom");
  return utils::RealFileSystem().Rename(from, to);
}

}  // namespace ondra::testing
