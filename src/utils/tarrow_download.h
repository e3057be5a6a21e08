#pragma once

// Downloading the orchestration tool's installer package, on
// libcurl.
//
// - HTTPS with certificate verification always on; plain HTTP only to a
//   loopback address written the one plain way (127.0.0.0/8 as four decimal
//   numbers, [::1], "localhost"), anything else is refused before a
//   connection is made. Redirects may lead to HTTPS only.
// - Proxies as libcurl takes them from the environment: http_proxy,
//   https_proxy (or HTTPS_PROXY), all_proxy, no_proxy; never for plain HTTP
//   to the loopback host, which would otherwise leave this machine through
//   the proxy. A refusal names the host as the address writes it.
// - A stall timeout (no byte for that long fails with "timed out"), a
//   connection timeout and a size cap.
// - The package goes to "<name>.part" and is renamed to its own name only
//   after its SHA-256 matches the checksum published beside it (the same
//   address + ".sha256", as sha256sum writes it). A wrong checksum removes
//   the partial file; a missing one stops before anything is downloaded.
//   So a package under its own name was a whole, checked one when it was
//   put there. The ".part" is never opened through a symbolic link, nor when
//   it is not a regular file of the current user.
// - Messages show addresses without their user information (a mirror's
//   "https://user:token@host/" appears as "https://host/").
// - Before an installation the package is checked once more (CheckPackage):
//   copied into a private folder, hashed there and compared with the
//   published checksum; that copy is what gets installed.
// - A ".part" left by an interrupted download is resumed with a Range
//   request; a server that answers the whole file instead (200) starts it
//   over, and a resumed file whose checksum does not match is downloaded
//   once more from the start.
//
// Settings, from the environment (which the .env file fills at start):
//   ONDRA_TARROW_DOWNLOAD_URL  replaces the download server's base address
//                              (default addresses::kDownloadServer)
//   ONDRA_TARROW_CA_BUNDLE     a PEM file of certificate authorities to trust
//                              instead of the system's (a mirror's own CA)

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

#include "base/error.h"
#include "platform/private_folder.h"

namespace ondra::utils {

inline constexpr const char* kTarrowDownloadUrlSetting = "ONDRA_TARROW_DOWNLOAD_URL";
inline constexpr const char* kTarrowCaBundleSetting = "ONDRA_TARROW_CA_BUNDLE";

// Progress of one download, shared between the downloading thread and whoever
// watches it.
struct DownloadProgress {
  std::atomic<std::uint64_t> received{0};  // bytes received by this run
  std::atomic<std::uint64_t> resumed{0};   // bytes kept from an earlier partial file
  std::atomic<std::uint64_t> total{0};     // the whole size, resumed bytes included; 0 unknown
  std::atomic<bool> cancel{false};         // set by the owner: the download stops

  // (received + resumed) / total, at most 1; 0 while the total is unknown.
  double Fraction() const;
  void Reset();
};

struct DownloadOptions {
  std::chrono::milliseconds stallTimeout{std::chrono::seconds(30)};
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(20)};
  std::uint64_t maxBytes = std::uint64_t{2} << 30;  // 2 GiB
  std::string caBundle;                             // empty: the system's certificate authorities
  bool resume = true;                               // resume a ".part" file left by an earlier run
};

// CheckDownloadAddress refuses what the downloader will not fetch: anything
// but https, and http to any host but a loopback one.
Result<> CheckDownloadAddress(const std::string& url);

// IsLoopbackHost: "localhost", "[::1]" / "::1", or an address in
// 127.0.0.0/8 written as four decimal numbers 0-255 without leading zeros.
// Other spellings ("127.1", "0x7f.0.0.1", "127.0.0.08", "2130706433",
// "[::ffff:127.0.0.1]") are not: libcurl would read some as numbers in
// another base and look others up as names.
bool IsLoopbackHost(std::string_view host);

// DisplayAddress is the address as messages show it: without its user
// information, so a token in it reaches neither the screen nor a log. An
// address that cannot be read gives "the download address".
std::string DisplayAddress(const std::string& url);

// ParseChecksumFile reads a ".sha256" file: 64 hex digits, optionally
// followed by blanks and a file name (with sha256sum's "*" for binary mode);
// one line, a line end allowed. Gives the digest in lower case. Errors never
// quote the input.
Result<std::string> ParseChecksumFile(std::string_view text);

// FetchText gets a small text (at most maxBytes, 64 KiB by default) into
// memory, with the same rules as the package download.
Result<std::string> FetchText(const std::string& url, const DownloadOptions& options,
                              std::uint64_t maxBytes = 64 * 1024);

// DownloadToFile downloads url into path (resumed when the file exists and
// options.resume is on) and gives the SHA-256 of the whole file as 64
// lower-case hex digits. The file stays as it is on failure, for a later
// resume.
Result<std::string> DownloadToFile(const std::string& url, const std::string& path,
                                   const DownloadOptions& options, DownloadProgress& progress);

// Where the package comes from, the settings applied.
struct TarrowSource {
  std::string packageName;  // platform::TarrowPackage().fileName
  std::string packageUrl;   // base + server path + package name
  std::string checksumUrl;  // packageUrl + ".sha256"
  std::string caBundle;     // ONDRA_TARROW_CA_BUNDLE, or empty
};
TarrowSource TarrowDownloadSource();

// DownloadOptions with the settings (the CA bundle) applied.
DownloadOptions TarrowDownloadOptions();

// DownloadTarrowPackage fetches the published checksum, downloads the
// package into folder as "<name>.part", checks it and renames it into
// place. Every error reads "error downloading Tarrow: …" or "error checking
// Tarrow's package: …"; after one, no file of the package's own name was
// made.
Result<> DownloadTarrowPackage(const std::string& folder, const TarrowSource& source,
                               const DownloadOptions& options, DownloadProgress& progress);

// CheckedPackage is a copy of the package whose SHA-256 matched the published
// checksum, alone in a private folder (platform/private_folder.h) that only
// this user can write; installing from Folder() installs the very bytes
// that were checked. The folder and the copy go with the object.
class CheckedPackage;

// Why CheckPackage found no package fit to install.
struct PackageCheckFailure {
  enum class Kind {
    NoChecksum,  // the published checksum could not be had or read
    Unfit,       // the package is not the published one (or not a file of ours)
    Failed,      // the copy could not be made here
  };
  Kind kind = Kind::Failed;
  Error error;  // "error checking Tarrow's package: …"
};

// CheckPackage fetches the published checksum and checks the package in
// folder against it through a private copy.
tl::expected<CheckedPackage, PackageCheckFailure> CheckPackage(const std::string& folder,
                                                               const TarrowSource& source,
                                                               const DownloadOptions& options);

class CheckedPackage {
 public:
  const std::string& Folder() const { return folder_.Path(); }
  const std::string& Name() const { return name_; }
  // Keep leaves the checked copy in place after this object is gone.
  void Keep() { folder_.Keep(); }

 private:
  friend tl::expected<CheckedPackage, PackageCheckFailure> CheckPackage(const std::string&,
                                                                        const TarrowSource&,
                                                                        const DownloadOptions&);
  CheckedPackage(platform::PrivateFolder folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {}
  platform::PrivateFolder folder_;
  std::string name_;
};

}  // namespace ondra::utils
