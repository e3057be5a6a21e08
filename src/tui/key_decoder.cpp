/*
 * Decodes terminal input as a loop over one buffer: at each position the paste mode or the first
 * byte picks a step, and the step adds keys to a shared output list and returns how many bytes it
 * used. A result of zero stops the loop and leaves the rest in the buffer for the next call. Steps
 * for escape sequences hand over to narrower ones, and a paste-start sequence switches the mode
 * that the next turn of the loop reads. Flushing runs the same loop but makes steps settle for
 * what they have.
 */
#include "tui/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace ondra::tui {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Returned by a step that needs more bytes before it can decide.
constexpr size_t kNeedMore = 0;

KeyMsg Named(std::string name, bool alt = false) {
  KeyMsg key;
  key.key = alt ? "alt+" + name : std::move(name);
  key.alt = alt;
  return key;
}

KeyMsg Printable(std::string text, bool alt) {
  // An alt chord carries a name but leaves text empty; an unmodified character fills both.
  if (alt) return Named(std::move(text), true);
  KeyMsg key;
  key.key = text;
  key.text = std::move(text);
  return key;
}

// Names of the C0 control bytes. 0x08 stays "ctrl+h" (terminals send 0x7f
// for the backspace key), while tab and enter keep their own names.
std::string ControlName(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return "ctrl+@";
    case 0x09:
      return "tab";
    case 0x0a:
    case 0x0d:
      return "enter";
    case 0x1c:
      return "ctrl+\\";
    case 0x1d:
      return "ctrl+]";
    case 0x1e:
      return "ctrl+^";
    case 0x1f:
      return "ctrl+_";
    case 0x7f:
      return "backspace";
    default:
      // 0x01 gives 'a' and 0x1a gives 'z'. ESC would fall outside the letters, but the callers
      // handle it before they get here.
      return std::string("ctrl+") + static_cast<char>('a' + byte - 1);
  }
}

// Length of the UTF-8 sequence a lead byte announces; 0 for a byte that
// cannot start one.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

struct CsiKey {
  char final;
  int number;  // first parameter for '~' keys, 0 otherwise
  const char* name;
};

constexpr std::array<CsiKey, 24> kCsiKeys = {{
    {'A', 0, "up"},     {'B', 0, "down"},   {'C', 0, "right"},     {'D', 0, "left"},
    {'H', 0, "home"},   {'F', 0, "end"},    {'Z', 0, "shift+tab"}, {'~', 1, "home"},
    {'~', 2, "insert"}, {'~', 3, "delete"}, {'~', 4, "end"},       {'~', 5, "pgup"},
    {'~', 6, "pgdown"}, {'~', 7, "home"},   {'~', 8, "end"},       {'~', 11, "f1"},
    {'~', 12, "f2"},    {'~', 13, "f3"},    {'~', 14, "f4"},       {'~', 15, "f5"},
    {'~', 17, "f6"},    {'~', 18, "f7"},    {'~', 19, "f8"},       {'~', 20, "f9"},
}};

constexpr std::array<std::pair<char, const char*>, 10> kSs3Keys = {{
    {'A', "up"},
    {'B', "down"},
    {'C', "right"},
    {'D', "left"},
    {'H', "home"},
    {'F', "end"},
    {'P', "f1"},
    {'Q', "f2"},
    {'R', "f3"},
    {'S', "f4"},
}};

// Splits at semicolons and always returns at least one number, so callers may read the first
// without a check. A field that is empty or overflows int reads as 0: "" gives {0} and "1;5" gives
// {1, 5}.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    std::from_chars(text.data() + start, text.data() + end, value);
    numbers.push_back(value);
    start = end + 1;
  }
  return numbers;
}

// The xterm modifier parameter is 1 + a bit set: 1 shift, 2 alt, 4 ctrl.
std::string ModifierPrefix(int parameter) {
  // 5 becomes bits 4, so "ctrl+"; 6 becomes bits 5, so "ctrl+shift+". An empty parameter, read as
  // 0, counts as unmodified, like 1.
  int bits = parameter > 1 ? parameter - 1 : 0;
  std::string prefix;
  if (bits & 4) prefix += "ctrl+";
  if (bits & 2) prefix += "alt+";
  if (bits & 1) prefix += "shift+";
  return prefix;
}

std::optional<std::string> CsiName(char final, const std::vector<int>& params) {
  // Only '~' keys are told apart by number; for letters it is ignored, so "1;5A" still matches the
  // 'A' entry.
  int number = final == '~' ? params[0] : 0;
  for (const auto& entry : kCsiKeys) {
    if (entry.final == final && entry.number == number) return std::string(entry.name);
  }
  if (final == '~' && number == 21) return "f10";
  if (final == '~' && number == 23) return "f11";
  if (final == '~' && number == 24) return "f12";
  return std::nullopt;
}

std::string NormaliseNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<KeyMsg> KeyDecoder::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  Decode(false);
  return std::exchange(out_, {});
}

std::vector<KeyMsg> KeyDecoder::Flush() {
  if (!pasting_) Decode(true);
  return std::exchange(out_, {});
}

bool KeyDecoder::Waiting() const { return !pasting_ && !buffer_.empty(); }

void KeyDecoder::Decode(bool flushing) {
  size_t pos = 0;
  while (pos < buffer_.size()) {
    // The mode is read anew for each step because a CSI step can open a paste and a paste step can
    // close it within one chunk.
    size_t used = pasting_               ? DecodePaste(pos)
                  : buffer_[pos] == kEsc ? DecodeEscape(pos, flushing)
                                         : DecodePlain(pos, flushing, false);
    if (used == kNeedMore) break;
    pos += used;
  }
  buffer_.erase(0, pos);
}

size_t KeyDecoder::DecodePaste(size_t pos) {
  std::string_view rest = std::string_view(buffer_).substr(pos);
  size_t end = rest.find(kPasteEnd);
  if (end == std::string_view::npos) {
    // Keep a tail that may be the start of the closing marker.
    size_t keep = 0;
    // The marker has 6 bytes, so at most 5 can be a partial one. With "ab\x1b[20" four bytes are
    // held and 2 is returned; the next turn sees only the held tail and asks for more.
    for (size_t n = std::min(rest.size(), kPasteEnd.size() - 1); n > 0; --n) {
      if (kPasteEnd.substr(0, n) == rest.substr(rest.size() - n)) {
        keep = n;
        break;
      }
    }
    paste_.append(rest.substr(0, rest.size() - keep));
    return rest.size() - keep == 0 ? kNeedMore : rest.size() - keep;
  }
  paste_.append(rest.substr(0, end));
  // Newlines are converted over the whole paste, so a CR LF split between two chunks still gives
  // one break.
  std::string text = NormaliseNewlines(paste_);
  KeyMsg key;
  key.key = text;
  key.text = std::move(text);
  key.paste = true;
  out_.push_back(std::move(key));
  paste_.clear();
  pasting_ = false;
  return end + kPasteEnd.size();
}

size_t KeyDecoder::DecodeEscape(size_t pos, bool flushing) {
  if (pos + 1 >= buffer_.size()) {
    if (!flushing) return kNeedMore;
    out_.push_back(Named("esc"));
    return 1;
  }
  char next = buffer_[pos + 1];
  if (next == '[') {
    size_t used = DecodeCsi(pos);
    // Only a flush drops an unfinished sequence; using up the whole rest keeps its bytes from
    // turning into typed characters.
    if (used == kNeedMore && flushing) return buffer_.size() - pos;
    return used;
  }
  if (next == 'O') {
    size_t used = DecodeSs3(pos);
    if (used == kNeedMore && flushing) return buffer_.size() - pos;
    return used;
  }
  // The second ESC may start its own sequence, so only the first is used: ESC ESC [ A gives "esc"
  // and then "up".
  if (next == kEsc) {
    out_.push_back(Named("esc"));
    return 1;
  }
  size_t used = DecodePlain(pos + 1, flushing, true);
  // One more byte for the ESC itself; zero must stay zero, or the loop would step past the ESC and
  // lose the alt.
  return used == kNeedMore ? kNeedMore : used + 1;
}

size_t KeyDecoder::DecodeCsi(size_t pos) {
  size_t i = pos + 2;
  while (i < buffer_.size()) {
    auto byte = static_cast<unsigned char>(buffer_[i]);
    if (byte >= 0x40 && byte <= 0x7e) break;
    // The offending byte is not counted, so it is decoded anew: in ESC [ 1 ESC the second ESC
    // starts a fresh sequence.
    if (byte < 0x20 || byte > 0x3f) return i - pos;  // malformed: drop what came so far
    ++i;
  }
  if (i >= buffer_.size()) return kNeedMore;
  char final = buffer_[i];
  std::string_view body = std::string_view(buffer_).substr(pos + 2, i - pos - 2);
  size_t used = i + 1 - pos;
  if (final == '~' && body == "200") {
    pasting_ = true;
    return used;
  }
  if (!body.empty() && (body[0] < '0' || body[0] > '9')) return used;  // private replies
  auto params = Parameters(body);
  auto name = CsiName(final, params);
  if (!name) return used;
  std::string prefix = params.size() > 1 ? ModifierPrefix(params[1]) : "";
  // Named gets the finished name without its alt flag, which would put a second "alt+" in front.
  KeyMsg key = Named(prefix + *name);
  key.alt = prefix.find("alt+") != std::string::npos;
  out_.push_back(std::move(key));
  return used;
}

size_t KeyDecoder::DecodeSs3(size_t pos) {
  if (pos + 2 >= buffer_.size()) return kNeedMore;
  char final = buffer_[pos + 2];
  for (const auto& [code, name] : kSs3Keys) {
    if (code == final) {
      out_.push_back(Named(name));
      return 3;
    }
  }
  // "ESC O" followed by something else: alt+O, then decode the rest anew.
  out_.push_back(Named("O", true));
  return 2;
}

size_t KeyDecoder::DecodePlain(size_t pos, bool flushing, bool alt) {
  auto lead = static_cast<unsigned char>(buffer_[pos]);
  if (lead < 0x20 || lead == 0x7f) {
    out_.push_back(Named(ControlName(lead), alt));
    return 1;
  }
  size_t length = Utf8Length(lead);
  if (length == 0) {
    out_.push_back(Printable(std::string(kReplacement), alt));
    return 1;
  }
  for (size_t k = 1; k < length; ++k) {
    if (pos + k >= buffer_.size()) {
      if (!flushing) return kNeedMore;
      out_.push_back(Printable(std::string(kReplacement), alt));
      return buffer_.size() - pos;
    }
    if (!IsContinuation(static_cast<unsigned char>(buffer_[pos + k]))) {
      out_.push_back(Printable(std::string(kReplacement), alt));
      // k counts the lead and the good continuation bytes, so the byte that broke the character is
      // read again: E2 82 41 gives U+FFFD and then "A".
      return k;
    }
  }
  out_.push_back(Printable(buffer_.substr(pos, length), alt));
  return length;
}

}  // namespace ondra::tui
