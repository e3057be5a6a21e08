/*
 * Inflates a gzip text in memory, 4096 bytes at a time, with an Inflater holding the zlib state
 * for the length of the call.
 */
#include <zlib.h>

#include <array>

#include "wizard/components/kx/helpScreens/assets.h"

namespace ondra::wizard::helpScreens {
namespace {

constexpr int kGzipWindow = 15 + 16;  // the largest window, gzip framing only

// Owns a started inflate stream so every way out releases it.
class Inflater {
 public:
  // stream_ is zeroed before this runs, which makes zlib use its default allocators.
  Inflater() { ok_ = inflateInit2(&stream_, kGzipWindow) == Z_OK; }
  // A copy would end the same zlib state twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

Error zlibError(const z_stream& stream, int status) {
  if (stream.msg != nullptr) return Error(fmt::format("gzip: {}", stream.msg));
  return Error(fmt::format("gzip: {}", zError(status)));
}

}  // namespace

Result<std::string> Gunzip(std::string_view compressed) {
  Inflater inflater;
  if (!inflater.ok()) return Fail("gzip: cannot start decompression");
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  std::array<char, 4096> buffer;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    // Output is appended before the status is checked, because the call that reports Z_STREAM_END
    // can also deliver the last bytes.
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    if (status == Z_STREAM_END) return out;
    // The output buffer is fresh on each turn, so Z_BUF_ERROR with no input left means the stream
    // stopped before its end marker.
    if (status == Z_BUF_ERROR && stream.avail_in == 0) return Fail("gzip: unexpected end of data");
    if (status != Z_OK) return Fail(zlibError(stream, status));
  }
}

}  // namespace ondra::wizard::helpScreens
