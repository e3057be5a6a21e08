#pragma once

// Downloading the orchestration tool's installer package, on
// libcurl.
//
// - HTTPS with certificate verification always on; plain HTTP only to a
//   loopback address (127.0.0.0/8, ::1, "localhost"), anything else is
//   refused before a connection is made. Redirects may lead to HTTPS only.
// - Proxies as libcurl takes them from the environment: http_proxy,
//   https_proxy (or HTTPS_PROXY), all_proxy, no_proxy.
// - A stall timeout (no byte for that long fails with "timed out"), a
//   connection timeout and a size cap.
// - The package goes to "<name>.part" and is renamed to its own name only
//   after its SHA-256 matches the checksum published beside it (the same
//   address + ".sha256", as sha256sum writes it). A wrong checksum removes
//   the partial file; a missing one stops before anything is downloaded.
//   So a package under its own name is always a whole, checked one.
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

#include "base/error.h"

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

// IsLoopbackHost: "localhost", "[::1]" / "::1", or a dotted IPv4 address in
// 127.0.0.0/8.
bool IsLoopbackHost(std::string_view host);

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

}  // namespace ondra::utils
