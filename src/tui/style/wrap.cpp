#include <vector>

#include "tui/style/style.h"
#include "tui/style/text_scan.h"

namespace ondra::tui::style {
namespace {

// Appends text to the output, starting a new line when a cluster would pass
// the width. Styles open at a break are closed before it and reopened after,
// so that every line stands on its own (a viewport may show any of them).
class LineWriter {
 public:
  LineWriter(std::string& out, int width) : out_(out), width_(width) {}

  void Escape(std::string_view sequence) {
    out_.append(sequence);
    state_.Apply(sequence);
  }

  void Text(std::string_view cluster, int cells) {
    if (column_ > 0 && column_ + cells > width_) Break();
    out_.append(cluster);
    column_ += cells;
  }

  void Break() {
    if (state_.active()) out_.append(detail::kReset);
    out_.push_back('\n');
    out_.append(state_.open());
    column_ = 0;
  }

  int column() const { return column_; }
  int width() const { return width_; }

 private:
  std::string& out_;
  int width_;
  int column_ = 0;
  detail::SgrState state_;
};

struct Piece {
  std::string_view bytes;
  int cells = 0;
  bool escape = false;
};

// Collects a line's words and the blanks before them, and places each word
// where it fits.
class LineWrapper {
 public:
  explicit LineWrapper(LineWriter& writer) : writer_(writer) {}

  void Wrap(std::string_view line) {
    size_t pos = 0;
    while (pos < line.size()) {
      if (size_t escape = detail::EscapeLength(line, pos)) {
        AddEscape(line.substr(pos, escape));
        pos += escape;
        continue;
      }
      auto cluster = detail::NextCluster(line, pos);
      auto bytes = line.substr(pos, cluster.length);
      pos += cluster.length;
      if (bytes == " ") {
        FlushWord();
        blanks_.push_back({bytes, 1, false});
        blanksWidth_ += 1;
      } else {
        word_.push_back({bytes, cluster.width, false});
        wordWidth_ += cluster.width;
      }
    }
    FlushWord();
    FlushTrailingBlanks();
  }

 private:
  void AddEscape(std::string_view sequence) {
    // An escape belongs to the word it touches; one between blanks travels
    // with the blanks (and survives when they are dropped at a break).
    auto& target = word_.empty() ? blanks_ : word_;
    target.push_back({sequence, 0, true});
  }

  void FlushWord() {
    if (word_.empty()) return;
    int column = writer_.column();
    if (column == 0 || column + blanksWidth_ + wordWidth_ <= writer_.width()) {
      Emit(blanks_, true);
    } else {
      // Escapes among the dropped blanks belong to the word on the new line.
      writer_.Break();
      Emit(blanks_, false);
    }
    Emit(word_, true);
    Clear();
  }

  void FlushTrailingBlanks() {
    for (const auto& piece : blanks_) {
      if (piece.escape) {
        writer_.Escape(piece.bytes);
      } else if (writer_.column() + piece.cells <= writer_.width()) {
        writer_.Text(piece.bytes, piece.cells);
      }
    }
    Clear();
  }

  void Emit(const std::vector<Piece>& pieces, bool withText) {
    for (const auto& piece : pieces) {
      if (piece.escape) {
        writer_.Escape(piece.bytes);
      } else if (withText) {
        writer_.Text(piece.bytes, piece.cells);
      }
    }
  }

  void Clear() {
    word_.clear();
    blanks_.clear();
    wordWidth_ = 0;
    blanksWidth_ = 0;
  }

  LineWriter& writer_;
  std::vector<Piece> word_, blanks_;
  int wordWidth_ = 0, blanksWidth_ = 0;
};

}  // namespace

std::string Wrap(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  LineWriter writer(out, width);
  LineWrapper wrapper(writer);
  bool first = true;
  detail::ForEachLine(text, [&](std::string_view line) {
    if (!first) writer.Break();
    first = false;
    wrapper.Wrap(line);
  });
  return out;
}

}  // namespace ondra::tui::style
