/*
 * Fetches Tarrow's package and its published SHA-256 with libcurl, and checks one against the
 * other. Perform runs each transfer: it checks the address, sets libcurl up and lets OnHeader,
 * OnBody and OnProgress work on a shared Transfer, whose begin and write functions decide where
 * the bytes go. FetchText collects them in memory, while DownloadToFile writes and hashes a file
 * that can be resumed. DownloadTarrowPackage gets the checksum first, downloads into a ".part"
 * file and renames it once the digests match. CheckPackage later takes the package from the
 * folder, copies it to a private one and checks that copy against a freshly fetched checksum.
 */
#include "utils/tarrow_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/addresses.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/tool_install.h"
#include "utils/log.h"
#include "utils/sha256.h"

namespace ondra::utils {
namespace {

namespace fs = std::filesystem;

// Runs before the first use of libcurl in SplitUrl, Perform and DisplayAddress; call_once keeps
// threads that arrive together from initialising it twice.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a signed char can hold, hence the cast to
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

struct UrlParts {
  std::string scheme;
  std::string host;         // as libcurl reads it, lower case
  std::string writtenHost;  // as the address writes it, lower case
  std::string shownHost;    // as the address writes it, for messages
};

// The host as the address writes it, before libcurl makes anything of it
// (libcurl turns "0x7f.1" into "127.0.0.1", for instance): after "scheme://"
// and any user information, up to the port, the path, the query or the
// fragment.
std::string HostAsWritten(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "";
  std::string_view authority = url.substr(scheme + 3);
  // The authority is cut off at the path, query or fragment before '@' is looked for, so an '@'
  // further along in the address is not taken for the end of the user information.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Uses the last '@', since the user information may itself contain one: "user@localhost:8080"
  // leaves "localhost:8080", and the port goes below.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // An IPv6 host keeps its brackets, as the colons inside it are not port separators: "[::1]:80"
  // gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the host is empty.
  if (authority.starts_with('[')) return std::string(authority.substr(0, authority.find(']') + 1));
  return std::string(authority.substr(0, authority.find(':')));
}

// Gives nothing when libcurl cannot parse the address or finds no scheme in it. Schemes that
// libcurl does not support still parse, so that CheckDownloadAddress can name the one it refuses.
// The host is kept both as libcurl reads it and as written, because that function compares the
// two.
std::optional<UrlParts> SplitUrl(const std::string& url) {
  GlobalInit();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (!handle) return std::nullopt;
  // Only absolute addresses with a scheme of their own.
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  UrlParts parts;
  char* part = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK) return std::nullopt;
  parts.scheme = Lower(part);
  // libcurl allocates each part it hands out; it is copied first and then released with curl_free.
  curl_free(part);
  part = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK) return std::nullopt;
  parts.host = Lower(part);
  curl_free(part);
  parts.shownHost = HostAsWritten(url);
  parts.writtenHost = Lower(parts.shownHost);
  return parts;
}

// What one transfer knows when it ends.
struct Transfer {
  // Set up by the caller.
  DownloadProgress* progress = nullptr;
  std::chrono::milliseconds stall{};
  // The limit for the whole file, including the rangeStart bytes kept from an earlier download.
  std::uint64_t maxBytes = 0;
  std::uint64_t rangeStart = 0;  // bytes already in the file; 0: no Range asked
  // Body handling: Begin is called once before the first byte with the
  // response code (200 or 206); Write for every piece.
  std::function<bool(long code)> begin;
  // Returning false from begin or write stops the transfer, which Perform reports as a failed
  // write.
  std::function<bool(std::string_view data)> write;

  // Filled while it runs.
  CURL* curl = nullptr;
  bool begun = false;
  // A callback can only tell libcurl to stop, not why. These flags keep the reason, and Perform
  // turns it into the error message.
  bool stalled = false;
  bool cancelled = false;
  bool tooLarge = false;
  bool writeFailed = false;
  bool badRange = false;
  // Bytes of this transfer alone; OnBody adds progress.resumed when it compares with maxBytes.
  std::uint64_t bodyBytes = 0;
  std::string contentRange;  // of the latest response
  // Starts at a count libcurl never reports, so the first progress call always registers as a
  // change and starts the stall clock.
  curl_off_t lastNow = -1;
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // A status line opens a new response, as after a redirect, so a range from the response before
  // it must not survive.
  if (line.starts_with("HTTP/")) transfer->contentRange.clear();
  auto colon = line.find(':');
  if (colon != std::string_view::npos && Lower(line.substr(0, colon)) == "content-range") {
    transfer->contentRange = Trimmed(line.substr(colon + 1));
  }
  // Any other number would make libcurl abort the transfer.
  return size * count;
}

// "bytes 100-199/200" → start 100, whole 200 (0 for "*").
bool ParseContentRange(const std::string& text, std::uint64_t& start, std::uint64_t& whole) {
  unsigned long long first = 0, last = 0, size = 0;
  if (std::sscanf(text.c_str(), "bytes %llu-%llu/%llu", &first, &last, &size) == 3) {
    start = first;
    whole = size;
    return true;
  }
  if (std::sscanf(text.c_str(), "bytes %llu-%llu/*", &first, &last) == 2) {
    start = first;
    whole = 0;
    return true;
  }
  return false;
}

// Receives the body piece by piece. The first piece settles whether the server resumed or sent the
// whole file, sets the totals and calls begin; every piece is then checked against the limit,
// written and counted. Returning 0 makes libcurl stop with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  DownloadProgress& progress = *transfer->progress;
  if (!transfer->begun) {
    transfer->begun = true;
    long code = 0;
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &code);
    curl_off_t length = -1;
    curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (code == 206 && transfer->rangeStart > 0) {
      std::uint64_t start = 0, whole = 0;
      // Bytes from another position would be appended at the wrong place in the file, so a resumed
      // answer must start exactly at rangeStart.
      if (!ParseContentRange(transfer->contentRange, start, whole) ||
          start != transfer->rangeStart) {
        transfer->badRange = true;
        return 0;
      }
      progress.resumed = transfer->rangeStart;
      // Content-Length covers only the part being sent, so without a size in Content-Range the
      // kept bytes are added: 100 kept and 100 to come make 200. A total of 0 means unknown.
      progress.total = whole != 0 ? whole : length >= 0 ? transfer->rangeStart + length : 0;
    } else {
      // The whole file: whatever was kept from before is dropped.
      code = 200;
      progress.resumed = 0;
      progress.total = length >= 0 ? static_cast<std::uint64_t>(length) : 0;
    }
    // Refuses an announced size over the limit before begin is called, so a file kept from before
    // is not truncated for it.
    if (progress.total > transfer->maxBytes) {
      transfer->tooLarge = true;
      return 0;
    }
    if (transfer->begin && !transfer->begin(code)) {
      transfer->writeFailed = true;
      return 0;
    }
  }
  transfer->bodyBytes += bytes;
  // The announced size may be absent or wrong, so the bytes that really arrive are counted as
  // well, before they are written.
  if (progress.resumed + transfer->bodyBytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  if (!transfer->write(std::string_view(data, bytes))) {
    transfer->writeFailed = true;
    return 0;
  }
  progress.received = transfer->bodyBytes;
  return bytes;
}

// libcurl calls this regularly, also while no data flows, which is what lets a cancel or a stall
// end a silent transfer. The stall clock restarts whenever the byte count changes; a return value
// other than 0 aborts.
int OnProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->progress->cancel) {
    transfer->cancelled = true;
    return 1;
  }
  auto clock = std::chrono::steady_clock::now();
  if (now != transfer->lastNow) {
    transfer->lastNow = now;
    transfer->lastByte = clock;
  } else if (clock - transfer->lastByte >= transfer->stall) {
    transfer->stalled = true;
    return 1;
  }
  return 0;
}

// 30000 ms is shown as "30 s" and 1500 ms as "1.5 s".
std::string Seconds(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return fmt::format("{} s", duration.count() / 1000);
  return fmt::format("{:.1f} s", static_cast<double>(duration.count()) / 1000.0);
}

// The proxy exemptions for a plain-HTTP transfer: the loopback host (an
// IPv6 address without its brackets, as libcurl names it there), then the
// environment's own, which the option replaces.
std::string NoProxyHost(const UrlParts& parts) {
  std::string host = parts.host;
  // "[::1]" becomes "::1"; with no_proxy set to "corp" the result is "::1,corp".
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  // The lower-case variable wins, and the upper-case one counts only when that is unset or empty.
  auto exempt = platform::GetEnv("no_proxy");
  if (!exempt || exempt->empty()) exempt = platform::GetEnv("NO_PROXY");
  if (!exempt || exempt->empty()) return host;
  // libcurl takes "*" as a wildcard only when it stands alone, so the host must not be put in
  // front of it.
  if (Trimmed(*exempt) == "*") return "*";
  return host + "," + *exempt;
}

// Perform runs one transfer; the error text has no "error downloading" prefix.
Result<> Perform(const std::string& url, const DownloadOptions& options, Transfer& transfer) {
  if (auto allowed = CheckDownloadAddress(url); !allowed) return allowed;
  // A mirror's address may carry a user name and token: messages show it
  // without them.
  const std::string shown = DisplayAddress(url);
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return Fail("cannot set up the HTTP client");
  auto parts = SplitUrl(url);
  bool https = parts && parts->scheme == "https";
  char errorText[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  transfer.curl = c;
  transfer.stall = options.stallTimeout;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  // Keeps libcurl from using signals for its timeouts, which do not go together with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
  // Plain HTTP is allowed only because it never leaves this machine: a proxy
  // from the environment would carry it, and the package, over the network.
  // Only this host is added to the exemptions, so a redirect to HTTPS
  // elsewhere still takes the proxy the environment names.
  if (!https && parts) curl_easy_setopt(c, CURLOPT_NOPROXY, NoProxyHost(*parts).c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // A redirect may lead only to HTTPS, even from a loopback address reached over plain HTTP, so
  // the address check at the top need not be repeated for each hop.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caBundle.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.caBundle.c_str());
  // Turns answers of 400 and above into an error without passing on their body; otherwise an error
  // page would be written into the file as if it were the package.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "ondra");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  // libcurl compares this with the announced length of the response, which on a resumed download
  // is only the remainder; OnBody checks the whole.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default, and without them neither cancelling nor the stall limit
  // would work.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  std::string range;
  if (transfer.rangeStart > 0) {
    // An open-ended range: with 100 bytes kept, "100-" asks for everything from byte 100 on.
    range = fmt::format("{}-", transfer.rangeStart);
    curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
  }
  // The Transfer was created earlier, and the time since then must not count as a stall.
  transfer.lastByte = std::chrono::steady_clock::now();
  CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    // An empty body never reaches OnBody, so begin is called here; for DownloadToFile that creates
    // an empty file, or empties the old one.
    if (!transfer.begun && transfer.begin && !transfer.begin(200)) {
      return Fail("cannot write the downloaded file");
    }
    return {};
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    // Is416 recognises a refused range by the start of this message, so the two texts must change
    // together.
    return Fail(fmt::format("the server answered {} for {}", status, shown));
  }
  // The flags come before libcurl's own code, which for a stop from a callback says only that a
  // callback stopped it.
  if (transfer.cancelled) return Fail("the download was cancelled");
  if (transfer.stalled) {
    return Fail(fmt::format("timed out: no data arrived from {} for {}", shown,
                            Seconds(options.stallTimeout)));
  }
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return Fail(fmt::format("the file at {} is larger than the limit of {} bytes", shown,
                            transfer.maxBytes));
  }
  if (transfer.badRange) {
    return Fail(fmt::format("the server resumed {} at the wrong place", shown));
  }
  if (transfer.writeFailed) return Fail("cannot write the downloaded file");
  // The error buffer is more specific, but libcurl does not always fill it; the general text for
  // the code stands in.
  std::string detail = errorText[0] != '\0' ? Trimmed(errorText) : curl_easy_strerror(code);
  switch (code) {
    case CURLE_PARTIAL_FILE:
      return Fail(fmt::format(
          "the connection closed before the whole file arrived ({} of {} bytes) from {}",
          transfer.progress->resumed + transfer.progress->received, transfer.progress->total,
          shown));
    case CURLE_OPERATION_TIMEDOUT:
      return Fail(fmt::format("timed out connecting to {}: {}", shown, detail));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return Fail(fmt::format("cannot reach {}: {}", shown, detail));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
      return Fail(fmt::format("the secure connection to {} failed: {}", shown, detail));
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
      return Fail(fmt::format("the server at {} closed the connection: {}", shown, detail));
    default:
      return Fail(fmt::format("{}: {}", shown, detail));
  }
}

using FilePtr = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// OpenOwn opens a file of ours in the working folder: a symbolic link or
// another user's file planted under the name is refused, never followed.
Result<FilePtr> OpenOwn(const std::string& path, platform::OwnFileAccess access) {
  auto file = platform::OpenOwnFile(path, access);
  if (!file) return Fail(file.error());
  return FilePtr(*file, std::fclose);
}

Result<> HashFile(const std::string& path, Sha256& hash) {
  auto file = OpenOwn(path, platform::OwnFileAccess::Read);
  if (!file) return Fail(file.error());
  char buffer[1 << 16];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, file->get())) {
    hash.Update(std::string_view(buffer, count));
  }
  // fread returns 0 both at the end of the file and on an error; without this check, a file read
  // halfway would yield a digest as if it were complete.
  if (std::ferror(file->get())) return Fail(fmt::format("cannot read {}", path));
  return {};
}

// Finish also resets the hash, so a second call would give the digest of no data.
std::string Hex(Sha256& hash) {
  auto hex = Sha256Hex(hash.Finish());
  return std::string(hex.data(), hex.size());
}

bool Is416(const Error& error) { return error.message().starts_with("the server answered 416"); }

}  // namespace

// Counts the kept bytes as done: 100 resumed and 50 received of 200 give 0.75. An unknown total
// gives 0, and the result never exceeds 1.
double DownloadProgress::Fraction() const {
  std::uint64_t whole = total.load();
  if (whole == 0) return 0;
  double done = static_cast<double>(received.load() + resumed.load()) / static_cast<double>(whole);
  return std::min(done, 1.0);
}

// Leaves cancel alone, so a cancel requested before the download starts still stops it.
void DownloadProgress::Reset() {
  received = 0;
  resumed = 0;
  total = 0;
}

bool IsLoopbackHost(std::string_view host) {
  std::string name = Lower(host);
  if (name == "localhost" || name == "[::1]" || name == "::1") return true;
  // Exactly four decimal parts, each 0-255 without a leading zero, the first
  // 127. Any other spelling ("127.1", "0x7f.0.0.1", "127.0.0.08") is either
  // read by libcurl as a number in another base or looked up as a name,
  // and then the name service decides where it leads.
  std::vector<int> parts;
  std::string_view rest = name;
  while (true) {
    size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    // An empty part comes from a leading, doubled or trailing dot. The limit of three characters
    // also keeps value at 999 or less, so it cannot overflow.
    if (part.empty() || part.size() > 3 || parts.size() == 4) return false;
    if (part.size() > 1 && part.front() == '0') return false;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return false;
    parts.push_back(value);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // Short forms such as "127.1" end the loop with fewer than four parts and are refused here.
  if (parts.size() != 4) return false;
  return parts[0] == 127;
}

// HTTPS passes for any host, plain HTTP only for a loopback one. Perform calls this for every
// transfer, so FetchText and DownloadToFile are covered without checks of their own.
Result<> CheckDownloadAddress(const std::string& url) {
  auto parts = SplitUrl(url);
  // Not quoted: the address may carry a token.
  if (!parts || parts->host.empty()) return Fail("the download address is not a web address");
  if (parts->scheme == "https") return {};
  if (parts->scheme == "http") {
    // The host as written must be a loopback one, and libcurl must read the
    // same host from the address, so that what was checked is where it goes.
    if (IsLoopbackHost(parts->writtenHost) && parts->writtenHost == parts->host) return {};
    return Fail(fmt::format(
        "refusing plain HTTP to {}: the package is fetched over HTTPS only (plain HTTP is "
        "allowed only to a loopback address: 127.0.0.0/8 written as four decimal numbers, ::1, "
        "localhost)",
        parts->shownHost));
  }
  return Fail(
      fmt::format("refusing the address scheme \"{}\": only HTTPS is allowed", parts->scheme));
}

std::string DisplayAddress(const std::string& url) {
  GlobalInit();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                     CURLUE_OK) {
    return "the download address";
  }
  // A null value removes the part from the address. When the address cannot be parsed or put
  // together again, a fixed phrase is returned, since the raw text could still hold the user name
  // and password.
  curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_OPTIONS, nullptr, 0);
  char* text = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
    return "the download address";
  }
  std::string shown = text;
  curl_free(text);
  return shown;
}

// Returns the digest in lower case, as Sha256Hex writes it, so that callers can compare the two as
// strings. The file name after the digest is not compared with anything.
Result<std::string> ParseChecksumFile(std::string_view text) {
  if (text.size() > 4096) return Fail("the checksum file is too long");
  std::string_view rest = text;
  // sha256sum's line: digest, blank, optional '*', name, line end.
  if (rest.size() < 64) return Fail("the checksum file holds no SHA-256 digest");
  std::string digest;
  for (size_t i = 0; i < 64; ++i) {
    char c = rest[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return Fail("the checksum file does not start with 64 hex digits");
    }
    digest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  rest.remove_prefix(64);
  // The first line ends the digest's record; only blank lines may follow.
  size_t lineEnd = rest.find('\n');
  std::string_view line = rest.substr(0, lineEnd);
  // A file without a line end is accepted: the whole rest is then the line, and nothing follows
  // it.
  std::string_view after = lineEnd == std::string_view::npos ? "" : rest.substr(lineEnd + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A 65th character must be a blank; otherwise the first 64 digits of a longer digest, such as a
  // SHA-512, would pass for a SHA-256.
  if (!line.empty() && line.front() != ' ' && line.front() != '\t') {
    return Fail("the checksum file's digest is longer than 64 hex digits");
  }
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      return Fail("the checksum file holds a control character");
    }
  }
  for (char c : after) {
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') {
      return Fail("the checksum file holds more than one line");
    }
  }
  return digest;
}

Result<std::string> FetchText(const std::string& url, const DownloadOptions& options,
                              std::uint64_t maxBytes) {
  DownloadProgress progress;
  std::string body;
  Transfer transfer;
  transfer.progress = &progress;
  transfer.maxBytes = maxBytes;
  // Clears the text when the body begins, so the result holds just the body of the answer.
  transfer.begin = [&body](long) {
    body.clear();
    return true;
  };
  transfer.write = [&body](std::string_view data) {
    body.append(data);
    return true;
  };
  if (auto done = Perform(url, options, transfer); !done) return Fail(done.error());
  return body;
}

Result<std::string> DownloadToFile(const std::string& url, const std::string& path,
                                   const DownloadOptions& options, DownloadProgress& progress) {
  progress.Reset();
  std::error_code ignored;
  std::uint64_t kept = 0;
  // Whatever stands under the name must be a file of ours before anything
  // is fetched: a link planted there would lead the download elsewhere.
  if (fs::exists(fs::symlink_status(path, ignored))) {
    // The status was read without following links, so even a link that points nowhere counts as
    // existing and has to pass this check.
    if (auto existing = OpenOwn(path, platform::OwnFileAccess::Read); !existing) {
      return Fail(Wrap("cannot use the partial download", existing.error()));
    }
    if (options.resume) {
      kept = fs::file_size(path, ignored);
      if (ignored) kept = 0;
    }
  }
  // A kept file that already fills the limit leaves no room to resume, so the download starts from
  // the beginning.
  if (kept >= options.maxBytes) kept = 0;
  Sha256 hash;
  FilePtr file(nullptr, std::fclose);
  Transfer transfer;
  transfer.progress = &progress;
  transfer.maxBytes = options.maxBytes;
  transfer.rangeStart = kept;
  std::string openError;
  // Runs once the response is known. A resumed answer first hashes the bytes already on disk, so
  // that the digest covers the whole file, and then appends; any other answer truncates.
  transfer.begin = [&](long code) {
    hash.Reset();
    // FilePtr has no default constructor, since its deleter is a function pointer, so the variable
    // starts as an error that both branches replace.
    Result<FilePtr> opened = Fail("");
    if (code == 206) {
      if (auto read = HashFile(path, hash); !read) {
        openError = Wrap("cannot use the partial download", read.error()).message();
        return false;
      }
      opened = OpenOwn(path, platform::OwnFileAccess::Append);
    } else {
      opened = OpenOwn(path, platform::OwnFileAccess::Truncate);
    }
    if (!opened) {
      openError = Wrap("cannot write the download", opened.error()).message();
      return false;
    }
    file = std::move(*opened);
    return true;
  };
  std::string writeError;
  transfer.write = [&](std::string_view data) {
    if (std::fwrite(data.data(), 1, data.size(), file.get()) != data.size()) {
      writeError = fmt::format("cannot write {}", path);
      return false;
    }
    // Hashes only what was written, which keeps the digest in step with the file.
    hash.Update(data);
    return true;
  };
  auto done = Perform(url, options, transfer);
  // Buffered bytes may fail to reach the disk only at fclose, so its result counts. It also runs
  // after a failed transfer, which leaves the bytes received so far in the file for a later
  // resume.
  bool closed = !file || std::fclose(file.release()) == 0;
  if (!done) {
    // Perform knows only that a write failed; the texts kept by the two lambdas say what went
    // wrong and come first.
    if (!openError.empty()) return Fail(openError);
    if (!writeError.empty()) return Fail(writeError);
    return Fail(done.error());
  }
  if (!closed) return Fail(fmt::format("cannot write {}", path));
  return Hex(hash);
}

TarrowSource TarrowDownloadSource() {
  auto package = platform::TarrowPackage();
  std::string base = addresses::kDownloadServer;
  // A setting that is present but empty counts as unset, and the default server stays.
  if (auto setting = platform::GetEnv(kTarrowDownloadUrlSetting); setting && !setting->empty()) {
    base = Trimmed(*setting);
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  TarrowSource source;
  source.packageName = package.fileName;
  // Trailing slashes were removed from base, so the separator has to come from package.serverPath.
  source.packageUrl = base + package.serverPath + package.fileName;
  source.checksumUrl = source.packageUrl + ".sha256";
  if (auto bundle = platform::GetEnv(kTarrowCaBundleSetting); bundle && !bundle->empty()) {
    source.caBundle = *bundle;
  }
  return source;
}

DownloadOptions TarrowDownloadOptions() {
  DownloadOptions options;
  options.caBundle = TarrowDownloadSource().caBundle;
  return options;
}

namespace {

constexpr const char* kDownloadError = "error downloading Tarrow";
constexpr const char* kCheckError = "error checking Tarrow's package";

// PublishedChecksum fetches and reads the checksum published beside the
// package; notDone ends the error's first part ("so it was not …").
Result<std::string> PublishedChecksum(const TarrowSource& source, const DownloadOptions& settings,
                                      std::string_view notDone) {
  const std::string shown = DisplayAddress(source.checksumUrl);
  log::Debug("Downloading the checksum {}", shown);
  auto text = FetchText(source.checksumUrl, settings);
  if (!text) {
    return Fail(
        Wrap(fmt::format("no checksum could be had for the package, so it was not {}", notDone),
             text.error()));
  }
  auto digest = ParseChecksumFile(*text);
  if (!digest) {
    return Fail(Wrap(
        fmt::format("the checksum at {} cannot be read, so the package was not {}", shown, notDone),
        digest.error()));
  }
  return digest;
}

DownloadOptions WithSourceSettings(const DownloadOptions& options, const TarrowSource& source) {
  DownloadOptions settings = options;
  // A bundle given in the options wins over the one from the source.
  if (settings.caBundle.empty()) settings.caBundle = source.caBundle;
  return settings;
}

}  // namespace

Result<> DownloadTarrowPackage(const std::string& folder, const TarrowSource& source,
                               const DownloadOptions& options, DownloadProgress& progress) {
  progress.Reset();
  const DownloadOptions settings = WithSourceSettings(options, source);
  if (auto allowed = CheckDownloadAddress(source.packageUrl); !allowed) {
    return FailWrap(kDownloadError, allowed.error());
  }
  // Fetched before the package, so that nothing large is downloaded that could not be checked
  // afterwards.
  auto expected = PublishedChecksum(source, settings, "downloaded");
  if (!expected) return FailWrap(kDownloadError, expected.error());
  const std::string finalPath = (fs::path(folder) / source.packageName).string();
  const std::string partPath = finalPath + ".part";
  const std::string shown = DisplayAddress(source.packageUrl);
  std::error_code ignored;
  if (!settings.resume) fs::remove(partPath, ignored);
  // The second attempt is for a partial file that turned out useless: either the server refuses
  // its range with 416, or the resumed whole has the wrong digest. In both cases the part is
  // removed and the next attempt fetches everything. A wrong digest after a full download is
  // final.
  for (int attempt = 0; attempt < 2; ++attempt) {
    log::Debug("Downloading {} into {}", shown, partPath);
    auto digest = DownloadToFile(source.packageUrl, partPath, settings, progress);
    bool resumed = progress.resumed > 0;
    if (!digest) {
      if (Is416(digest.error()) && attempt == 0) {
        fs::remove(partPath, ignored);  // a stale partial file the server cannot resume
        continue;
      }
      // The ".part" file stays after a failed transfer, so a later call with resume set can go on
      // from it.
      return FailWrap(kDownloadError, digest.error());
    }
    if (*digest != *expected) {
      fs::remove(partPath, ignored);
      if (resumed && attempt == 0) {
        log::Debug("The resumed package did not match its checksum; downloading it whole");
        continue;
      }
      return Fail(fmt::format(
          "{}: its SHA-256 {} does not match the published checksum {}; the download was removed "
          "and nothing was installed",
          kCheckError, *digest, *expected));
    }
    // The final name appears only now, after the digests matched, so an unfinished or unchecked
    // download never stands under it.
    fs::rename(partPath, finalPath, ignored);
    if (ignored) {
      fs::remove(partPath, ignored);
      return Fail(
          fmt::format("{}: cannot move the package into place as {}", kDownloadError, finalPath));
    }
    return {};
  }
  return Fail(fmt::format("{}: the server could not resume the download", kDownloadError));
}

// Each failure carries a kind: NoChecksum when there is nothing to compare with, Unfit when the
// package itself cannot be opened or read, is too large or does not match, and Failed when the
// private copy could not be made.
tl::expected<CheckedPackage, PackageCheckFailure> CheckPackage(const std::string& folder,
                                                               const TarrowSource& source,
                                                               const DownloadOptions& options) {
  using Kind = PackageCheckFailure::Kind;
  auto failure = [](Kind kind, const Error& cause) {
    return tl::unexpected<PackageCheckFailure>(PackageCheckFailure{kind, Wrap(kCheckError, cause)});
  };
  const DownloadOptions settings = WithSourceSettings(options, source);
  auto expected = PublishedChecksum(source, settings, "installed");
  if (!expected) return failure(Kind::NoChecksum, expected.error());

  const std::string path = (fs::path(folder) / source.packageName).string();
  auto package = OpenOwn(path, platform::OwnFileAccess::Read);
  if (!package) return failure(Kind::Unfit, package.error());
  // The copy that is checked is the copy that is installed: in a folder only
  // this user can write, nothing can change it in between, whatever happens
  // to the package in the working folder.
  auto place = platform::PrivateFolder::Create("ondra-tarrow-");
  if (!place) return failure(Kind::Failed, place.error());
  auto folderHandle = platform::Directory::Open(place->Path());
  if (!folderHandle) return failure(Kind::Failed, folderHandle.error());
  auto copy = folderHandle->OpenNewFile(source.packageName, 0600);
  if (!copy) return failure(Kind::Failed, copy.error());
  Sha256 hash;
  std::uint64_t size = 0;
  char buffer[1 << 16];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, package->get())) {
    size += count;
    // Checked before the piece is written, so the copy never grows beyond the limit.
    if (size > settings.maxBytes) {
      return failure(Kind::Unfit, Error(fmt::format("{} is larger than the limit of {} bytes", path,
                                                    settings.maxBytes)));
    }
    const std::string_view piece(buffer, count);
    // The same piece goes to the hash and to the copy, so the digest describes the copied bytes
    // even if the package changes while it is read.
    hash.Update(piece);
    if (auto written = copy->Write(piece); !written) {
      return failure(Kind::Failed, Wrap("cannot copy the package", written.error()));
    }
  }
  if (std::ferror(package->get())) {
    return failure(Kind::Unfit, Error(fmt::format("cannot read {}", path)));
  }
  // Closing can still report a failed write, so it comes before the copy is accepted.
  if (auto closed = copy->Close(); !closed) {
    return failure(Kind::Failed, Wrap("cannot copy the package", closed.error()));
  }
  const std::string digest = Hex(hash);
  if (digest != *expected) {
    return failure(Kind::Unfit, Error(fmt::format(
                                    "the SHA-256 {} of {} does not match the published checksum {}",
                                    digest, path, *expected)));
  }
  // The private folder moves into the result, which from then on owns the checked copy.
  return CheckedPackage(std::move(*place), source.packageName);
}

}  // namespace ondra::utils
