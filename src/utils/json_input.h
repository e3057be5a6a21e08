#pragma once

// Decoding JSON that comes from outside the program: parameters files, the
// session file and run records, the orchestration tool's output. Such text
// may hold a password and may be shaped to exhaust the stack, so:
//
// - An error names the position and the kind of fault, never the text. The
//   JSON library's own messages quote the input around the fault ("last
//   read: '\"hunter2…'"), so they are never passed on.
// - Nesting deeper than kMaxJsonDepth and text longer than the caller's limit
//   are refused by a flat scan before anything recursive sees the text. The
//   library parses without recursion, but copying, dumping and our own
//   conversions of a decoded value recurse once per level.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/error.h"

namespace ondra::utils {

// No answer or parameters file nests more than a few levels; 64 leaves room
// for any honest document and keeps every recursive walk shallow.
inline constexpr std::size_t kMaxJsonDepth = 64;

// A parameters file or session is a few kilobytes even with hundreds of
// hosts; a tool output line is at most 64 KiB. One mebibyte is far above
// all of them.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 20;

// CheckJsonShape refuses text longer than maxBytes ("JSON text of N bytes is
// over the limit of M bytes") and brackets nested deeper than kMaxJsonDepth
// outside strings ("JSON nested deeper than 64 levels at line L, column C").
// It reads the text once, without recursion, and does not validate it.
Result<> CheckJsonShape(std::string_view text, std::size_t maxBytes = kMaxJsonBytes);

// DescribeJsonError turns a decoding error of the library for this text into
// "syntax error at line L, column C: <kind>", for example "unterminated
// string" or "unexpected ':'". The kind is picked from a fixed list of our
// own; nothing of the text is copied into it.
std::string DescribeJsonError(const nlohmann::json::exception& error, std::string_view text);

// DecodeJson checks the shape, then decodes the whole text: anything but
// white space after the value is an error, a NUL byte included (the library
// would take it for the end of the text and leave the rest unread:
// "syntax error at line L, column C: unexpected NUL byte"). Other errors are
// those of CheckJsonShape and DescribeJsonError.
Result<nlohmann::json> DecodeJson(std::string_view text, std::size_t maxBytes = kMaxJsonBytes);

// AcceptJson tells whether DecodeJson would decode the text, without
// building the value.
bool AcceptJson(std::string_view text, std::size_t maxBytes = kMaxJsonBytes);

}  // namespace ondra::utils
