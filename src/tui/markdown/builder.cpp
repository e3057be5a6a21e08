/*
 * Turns parser events into finished output lines. Text and style sequences gather in one inline
 * buffer; when a block ends, or another starts inside it, the buffer is wrapped and written line
 * by line, each line prefixed by the margin and the open list items and quotes. Blocks do not
 * write the space after themselves: they set a pending flag, and the next block writes the blank
 * line first. Enter and leave events must come in matching pairs, since the stacks of containers,
 * lists, spans and links are popped in reverse order of opening. Finishing writes what is left and
 * gives the output away.
 */
#include "tui/markdown/builder.h"

#include <algorithm>

#include "tui/markdown/text.h"
#include "tui/style/style.h"

namespace ondra::tui::markdown::detail {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBullet = "• ";
constexpr std::string_view kCodeIndent = "  ";
constexpr int kUnwrappedRuleCells = 40;

std::string Painted(const std::string& sequence, std::string_view text) {
  // An empty sequence adds no reset either, so an unstyled theme yields text without escapes.
  if (sequence.empty()) return std::string(text);
  return sequence + std::string(text) + std::string(kReset);
}

bool IsBlank(std::string_view text) {
  // Styles are stripped first, so a buffer with only sequences and spaces counts as blank and
  // prints no line.
  return style::StripAnsi(text).find_first_not_of(" \n") == std::string::npos;
}

CellAlign ToCellAlign(MD_ALIGN align) {
  switch (align) {
    case MD_ALIGN_CENTER:
      return CellAlign::Center;
    case MD_ALIGN_RIGHT:
      return CellAlign::Right;
    default:
      return CellAlign::Left;
  }
}

}  // namespace

// A negative margin counts as none; cast unclamped it would ask for a huge string.
Builder::Builder(const Options& options, Theme theme)
    : options_(options),
      theme_(std::move(theme)),
      margin_(static_cast<size_t>(std::max(options.margin, 0)), ' ') {}

void Builder::EnterBlock(MD_BLOCKTYPE type, void* detail) {
  switch (type) {
    case MD_BLOCK_UL:
    case MD_BLOCK_OL: {
      BeginBlock();
      List list;
      list.ordered = type == MD_BLOCK_OL;
      if (list.ordered) {
        auto* ol = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
        list.tight = ol->is_tight != 0;
        list.next = ol->start;
        list.delimiter = ol->mark_delimiter;
      } else {
        list.tight = static_cast<MD_BLOCK_UL_DETAIL*>(detail)->is_tight != 0;
      }
      lists_.push_back(list);
      break;
    }
    case MD_BLOCK_LI:
      EnterListItem();
      break;
    case MD_BLOCK_QUOTE: {
      BeginBlock();
      std::string bar = Painted(theme_.quote, "│") + " ";
      // The bar and its space take 2 cells; the width is given by hand because the strings may
      // hold escape bytes.
      containers_.push_back({bar, bar, 2, true});
      break;
    }
    case MD_BLOCK_H:
      BeginBlock();
      EnterHeading(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
      break;
    case MD_BLOCK_CODE:
      BeginBlock();
      break;
    case MD_BLOCK_HR:
      BeginBlock();
      EmitRule();
      break;
    case MD_BLOCK_TABLE:
      BeginBlock();
      table_.emplace();
      break;
    case MD_BLOCK_THEAD:
      inTableHead_ = true;
      break;
    case MD_BLOCK_TR:
      if (table_) {
        table_->rows.emplace_back();
        // Counted here so that the layout knows after which row the rule goes.
        if (inTableHead_) ++table_->headerRows;
      }
      break;
    case MD_BLOCK_P:
    case MD_BLOCK_HTML:
      BeginBlock();
      break;
    default:
      break;
  }
}

void Builder::LeaveBlock(MD_BLOCKTYPE type, void* detail) {
  switch (type) {
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
      FlushInline();
      if (!lists_.empty()) lists_.pop_back();
      pendingBlank_ = true;
      break;
    case MD_BLOCK_LI:
      LeaveListItem();
      break;
    case MD_BLOCK_QUOTE:
      FlushInline();
      if (!containers_.empty()) containers_.pop_back();
      pendingBlank_ = true;
      break;
    case MD_BLOCK_H:
      LeaveHeading();
      break;
    case MD_BLOCK_CODE:
      LeaveCodeBlock();
      break;
    case MD_BLOCK_THEAD:
      inTableHead_ = false;
      break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
      if (table_ && !table_->rows.empty()) {
        auto align = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
        table_->rows.back().push_back({std::move(inline_), ToCellAlign(align)});
      }
      // Also needed after the move, which leaves the buffer in an unspecified state, and when no
      // table took the text.
      inline_.clear();
      break;
    case MD_BLOCK_TABLE:
      LeaveTable();
      break;
    case MD_BLOCK_P:
    case MD_BLOCK_HTML:
      FlushInline();
      pendingBlank_ = true;
      break;
    default:
      break;
  }
}

void Builder::EnterSpan(MD_SPANTYPE type, void* detail) {
  switch (type) {
    case MD_SPAN_EM:
      OpenSpan(theme_.emphasis);
      break;
    case MD_SPAN_STRONG:
      OpenSpan(theme_.strong);
      break;
    case MD_SPAN_CODE:
      OpenSpan(theme_.code);
      break;
    case MD_SPAN_A: {
      auto& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
      // The offset is taken before the span opens, so the link text starts with its style
      // sequence; CloseLink strips it before comparing.
      links_.push_back({inline_.size(), std::string(href.text, href.size)});
      OpenSpan(theme_.linkText);
      break;
    }
    case MD_SPAN_IMG: {
      auto& src = static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src;
      links_.push_back({inline_.size(), std::string(src.text, src.size)});
      OpenSpan(theme_.linkText);
      break;
    }
    default:
      // Unstyled spans still take a place on the stack, so that the matching leave does not close
      // an outer style.
      OpenSpan("");
      break;
  }
}

void Builder::LeaveSpan(MD_SPANTYPE type) {
  // The text style ends first, so the address that CloseLink adds is not painted as link text.
  CloseSpan();
  if (type == MD_SPAN_A || type == MD_SPAN_IMG) CloseLink();
}

void Builder::Text(MD_TEXTTYPE type, std::string_view text) {
  switch (type) {
    case MD_TEXT_NULLCHAR:
      inline_ += "\xEF\xBF\xBD";
      break;
    case MD_TEXT_BR:
      inline_ += '\n';
      break;
    case MD_TEXT_SOFTBR:
      inline_ += options_.preserveNewLines ? '\n' : ' ';
      break;
    case MD_TEXT_ENTITY:
      AppendEntity(inline_, text);
      break;
    default:
      AppendSafe(inline_, text);
      break;
  }
}

std::string Builder::Finish() {
  FlushInline();
  while (!out_.empty() && out_.back() == '\n') out_.pop_back();
  return std::move(out_);
}

// Starts a block: text left over from an enclosing tight list item comes
// first, then the blank line that separates blocks.
void Builder::BeginBlock() {
  FlushInline();
  if (pendingBlank_ && !out_.empty()) EmitBlankLine();
  pendingBlank_ = false;
}

void Builder::FlushInline() {
  if (!IsBlank(inline_)) EmitParagraph(inline_);
  inline_.clear();
}

void Builder::EmitParagraph(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::string wrapped = style::Wrap(text, ContentWidth());
  size_t start = 0;
  while (true) {
    size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) break;
    EmitLine(std::string_view(wrapped).substr(start, end - start));
    start = end + 1;
  }
  EmitLine(std::string_view(wrapped).substr(start));
}

void Builder::EmitLine(std::string_view line) {
  size_t lineStart = out_.size();
  out_ += margin_;
  int prefixCells = static_cast<int>(margin_.size());
  for (auto& container : containers_) {
    out_ += container.pendingFirst ? container.first : container.rest;
    prefixCells += container.width;
    // Each marker is used once, by the first line inside its container. Nested items can share
    // that line: a bullet holding a numbered item starts "• 1. ".
    container.pendingFirst = false;
  }
  // Markers and indents can outgrow a very narrow width; the line is cut
  // then. Bytes bound cells from above, so most lines skip the measuring.
  int wrap = options_.wordWrap;
  if (wrap > 0 && prefixCells + static_cast<int>(line.size()) > wrap &&
      prefixCells + style::Width(line) > wrap) {
    // The whole line, prefix included, is taken back and cut, so even deep nesting stays within
    // the width.
    std::string whole = out_.substr(lineStart);
    whole += line;
    out_.resize(lineStart);
    out_ += style::Truncate(whole, wrap);
    out_ += '\n';
    return;
  }
  out_ += line;
  if (line.empty()) {
    // Trailing blanks are trimmed, but never past lineStart, where the previous line ends.
    size_t keep = out_.find_last_not_of(' ');
    out_.resize(keep == std::string::npos || keep < lineStart ? lineStart : keep + 1);
  }
  out_ += '\n';
}

// A blank line keeps the quote bars (so a quote stays one block) but does not
// use up a list item's marker.
void Builder::EmitBlankLine() {
  size_t lineStart = out_.size();
  out_ += margin_;
  for (const auto& container : containers_) {
    out_ += container.pendingFirst ? std::string(static_cast<size_t>(container.width), ' ')
                                   : container.rest;
  }
  size_t keep = out_.find_last_not_of(' ');
  out_.resize(keep == std::string::npos || keep < lineStart ? lineStart : keep + 1);
  if (options_.wordWrap > 0 && out_.size() - lineStart > static_cast<size_t>(options_.wordWrap)) {
    std::string blank = style::Truncate(out_.substr(lineStart), options_.wordWrap);
    out_.resize(lineStart);
    out_ += blank;
  }
  out_ += '\n';
}

int Builder::ContentWidth() const {
  if (options_.wordWrap <= 0) return 0;
  // The margin counts twice because the right side stays free too. At wordWrap 80 with margin 2
  // and one quote, 80 - 4 - 2 leaves 74. The floor of 1 matters because 0 means no wrapping.
  int used = 2 * static_cast<int>(margin_.size());
  for (const auto& container : containers_) used += container.width;
  return std::max(options_.wordWrap - used, 1);
}

void Builder::EnterListItem() {
  FlushInline();
  bool tight = lists_.empty() || lists_.back().tight;
  // A nested list that closed in the previous item asks for a blank line; a tight list drops that
  // request.
  if (tight) pendingBlank_ = false;
  if (pendingBlank_ && !out_.empty()) EmitBlankLine();
  pendingBlank_ = false;

  std::string marker(kBullet);
  if (!lists_.empty() && lists_.back().ordered) {
    marker = std::to_string(lists_.back().next++) + lists_.back().delimiter + " ";
  }
  // Measured before painting, so "10. " gives 4 cells and later lines are indented by 4.
  int width = style::Width(marker);
  containers_.push_back(
      {Painted(theme_.bullet, marker), std::string(static_cast<size_t>(width), ' '), width, true});
}

void Builder::LeaveListItem() {
  FlushInline();
  if (containers_.empty()) return;
  // Nothing was written for this item, so an empty line brings out its marker.
  if (containers_.back().pendingFirst) EmitLine("");
  containers_.pop_back();
}

void Builder::EnterHeading(unsigned level) {
  headingLevel_ = level;
  // LeaveHeading repeats this test to add the closing space, so the two must agree. Other headings
  // keep their marks, such as "## ".
  bool title = level == 1 && !theme_.title.empty();
  OpenSpan(title ? theme_.title : theme_.heading);
  inline_ += title ? " " : std::string(level, '#') + " ";
}

void Builder::LeaveHeading() {
  if (headingLevel_ == 1 && !theme_.title.empty()) inline_ += ' ';
  CloseSpan();
  FlushInline();
  headingLevel_ = 0;
  pendingBlank_ = true;
}

void Builder::LeaveCodeBlock() {
  // A view into the inline buffer, which must stay unchanged until the wrapping is done.
  std::string_view code = inline_;
  while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
  int width = ContentWidth();
  // The indent is taken off first: a content width of 74 leaves 72 for code. Long lines wrap
  // instead of being cut.
  std::string wrapped =
      style::Wrap(code, width > 0 ? std::max(width - static_cast<int>(kCodeIndent.size()), 1) : 0);
  size_t start = 0;
  while (start <= wrapped.size()) {
    size_t end = std::min(wrapped.find('\n', start), wrapped.size());
    auto line = std::string_view(wrapped).substr(start, end - start);
    // Each line is painted by itself, so the margin and prefixes between lines stay outside the
    // code style. Empty ones pass bare so that EmitLine can trim the prefix.
    EmitLine(line.empty() ? "" : std::string(kCodeIndent) + Painted(theme_.codeBlock, line));
    start = end + 1;
  }
  inline_.clear();
  pendingBlank_ = true;
}

void Builder::EmitRule() {
  int width = ContentWidth();
  if (width <= 0) width = kUnwrappedRuleCells;
  std::string rule;
  // Each rule character takes 3 bytes in UTF-8.
  rule.reserve(static_cast<size_t>(width) * 3);
  for (int i = 0; i < width; ++i) rule += "─";
  EmitLine(Painted(theme_.rule, rule));
  pendingBlank_ = true;
}

void Builder::LeaveTable() {
  if (table_) {
    for (const auto& line : LayoutTable(*table_, ContentWidth(), theme_.tableBorder)) {
      EmitLine(line);
    }
  }
  table_.reset();
  inline_.clear();
  pendingBlank_ = true;
}

void Builder::OpenSpan(const std::string& sequence) {
  spans_.push_back(sequence);
  inline_ += sequence;
}

// A reset ends every style at once, so the spans still open start again.
void Builder::CloseSpan() {
  if (spans_.empty()) return;
  bool styled = !spans_.back().empty();
  spans_.pop_back();
  if (!styled) return;
  inline_ += kReset;
  for (const auto& sequence : spans_) inline_ += sequence;
}

// A link shows its text and then its address, unless the text is the address.
void Builder::CloseLink() {
  if (links_.empty()) return;
  Link link = std::move(links_.back());
  links_.pop_back();
  if (link.href.empty()) return;
  std::string text = style::StripAnsi(std::string_view(inline_).substr(link.textStart));
  // An e-mail autolink has "mailto:" in its target only, and counts as showing its address.
  if (text == link.href || "mailto:" + text == link.href) return;
  std::string href;
  AppendSafe(href, link.href);
  // An image without alt text leaves nothing before the address, so no space is due.
  inline_ += text.empty() ? "" : " ";
  OpenSpan(theme_.link);
  inline_ += href;
  CloseSpan();
}

}  // namespace ondra::tui::markdown::detail
