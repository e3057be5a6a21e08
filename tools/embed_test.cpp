// Checks ondra_embed's GZIP form: each blob inflates back to its file's
// bytes. The plain form is checked by the project tests, which compare the
// embedded archive with the archive tool's output.

#include <zlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "embedded/ondra_embed_gzip_check.h"

namespace {

std::string Gunzip(std::string_view data) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[1 << 14];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(status, Z_STREAM_END);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbedGzipTest, BlobsInflateToTheFilesBytes) {
  namespace blobs = ondra::embedded::gzip_check;
  ASSERT_EQ(blobs::All().size(), 2u);
  for (const auto& blob : blobs::All()) {
    SCOPED_TRACE(std::string(blob.name));
    const std::string original =
        ReadFile(std::string(ONDRA_PROJECT_OUT) + "/" + std::string(blob.name));
    ASSERT_FALSE(original.empty());
    EXPECT_NE(blob.data, original);
    EXPECT_EQ(Gunzip(blob.data), original);
  }
  EXPECT_EQ(blobs::Find("project.zip"), blobs::All()[0].data);
  EXPECT_FALSE(blobs::Find("missing"));
}

}  // namespace
