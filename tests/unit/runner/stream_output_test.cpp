/*
 * Checks how streamOutput cuts a byte stream into lines and passes them to a channel. The helper
 * Lines plays both ends: a thread feeds the chunks through the read callback, while the calling
 * thread receives until the channel closes. The table covers line ends, chunk borders and the
 * length limit, and a separate test covers a receiver that has gone away.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "utils/exec_tarrow_command.h"

namespace ondra::utils {
namespace {

// Lines gives what streamOutput delivers for a stream that arrives in the
// given chunks.
std::vector<std::string> Lines(const std::vector<std::string>& chunks) {
  Channel<std::string> channel(0);
  // Reading runs on its own thread so that this one can receive while lines are still being sent.
  std::thread reader([&] {
    std::size_t next = 0;
    std::size_t offset = 0;
    streamOutput(
        [&](std::span<char> buffer) -> std::size_t {
          // A count of 0 means the end of the stream. An empty string among the chunks would
          // therefore end it early, so chunks must not be empty.
          if (next == chunks.size()) return 0;
          // A chunk larger than the buffer arrives in pieces.
          const std::string& chunk = chunks[next];
          std::size_t count = std::min(chunk.size() - offset, buffer.size());
          std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer.begin());
          offset += count;
          if (offset == chunk.size()) {
            ++next;
            offset = 0;
          }
          return count;
        },
        channel);
    // The receive loop below ends once the channel is closed and drained.
    channel.Close();
  });
  std::vector<std::string> lines;
  while (auto line = channel.Receive()) lines.push_back(*line);
  // Joining comes after the loop, because the reader may be waiting for its lines to be taken.
  reader.join();
  return lines;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> lines;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class StreamOutput : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StreamOutput, SplitsLines) { EXPECT_EQ(Lines(GetParam().chunks), GetParam().lines); }

// At most one carriage return before the line end is dropped, so a\r\r\n gives a\r. The line end
// does not count towards kMaxLineBytes: that many bytes plus \r\n arrive whole, while one byte
// more is cut. BytesPassUnchanged gives explicit lengths because the zero byte would otherwise end
// the string early.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamOutput,
    ::testing::Values(SplitCase{"Empty", {}, {}}, SplitCase{"OneLine", {"hello\n"}, {"hello"}},
                      SplitCase{"LastLineWithoutEnd", {"a\nb"}, {"a", "b"}},
                      SplitCase{"CarriageReturnBeforeEndDropped", {"a\r\nb\r\n"}, {"a", "b"}},
                      SplitCase{"OnlyOneCarriageReturnDropped", {"a\r\r\n"}, {"a\r"}},
                      SplitCase{"CarriageReturnInsideKept", {"a\rb\n"}, {"a\rb"}},
                      SplitCase{"CarriageReturnAtEndOfStreamDropped", {"a\r"}, {"a"}},
                      SplitCase{"EmptyLinesKept", {"\n\nx\n"}, {"", "", "x"}},
                      SplitCase{
                          "LineSplitAcrossChunks", {"hel", "lo\nwor", "ld\n"}, {"hello", "world"}},
                      SplitCase{"CarriageReturnAndEndInSeparateChunks", {"a\r", "\nb"}, {"a", "b"}},
                      SplitCase{"BytesPassUnchanged",
                                {std::string("\xff\xfe\x00z\n", 5)},
                                {std::string("\xff\xfe\x00z", 4)}},
                      SplitCase{"LineAtTheLimitKeptWhole",
                                {std::string(kMaxLineBytes, 'x') + "\r\nnext\n"},
                                {std::string(kMaxLineBytes, 'x'), "next"}},
                      SplitCase{"LongerLineCutAndRestDropped",
                                {"before\n" + std::string(kMaxLineBytes + 1, 'x') + "\nafter\n"},
                                {"before", std::string(kMaxLineBytes, 'x'), "after"}},
                      SplitCase{"MegabyteLineCutAndReadingGoesOn",
                                {std::string(1 << 20, 'y') + "\n", "after\n"},
                                {std::string(kMaxLineBytes, 'y'), "after"}},
                      SplitCase{"LongLineWithoutEndCut",
                                {std::string(3 * kMaxLineBytes, 'z')},
                                {std::string(kMaxLineBytes, 'z')}}),
    [](const auto& info) { return std::string(info.param.name); });

// With nobody receiving, the stream must still be read to its end, since a process writing to a
// full pipe would block.
TEST(StreamOutputClosed, KeepsDrainingWhenTheChannelIsClosed) {
  Channel<std::string> channel(0);
  channel.Close();
  int reads = 0;
  streamOutput(
      [&](std::span<char> buffer) -> std::size_t {
        // The first three calls deliver one empty line each and the fourth reports the end, which
        // makes four reads.
        if (reads++ == 3) return 0;
        buffer[0] = '\n';
        return 1;
      },
      channel);
  EXPECT_EQ(reads, 4) << "the stream is read to its end";
}

}  // namespace
}  // namespace ondra::utils
