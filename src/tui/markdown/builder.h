#pragma once

// Builds the rendered text from md4c's stream of block, span and text events.
// Inline text collects in one buffer per leaf block and is wrapped once when
// the block ends, so rendering stays linear in the size of the document.

#include <md4c.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/markdown/markdown.h"
#include "tui/markdown/table.h"
#include "tui/markdown/theme.h"

namespace ondra::tui::markdown::detail {

class Builder {
 public:
  Builder(const Options& options, Theme theme);

  void EnterBlock(MD_BLOCKTYPE type, void* detail);
  void LeaveBlock(MD_BLOCKTYPE type, void* detail);
  void EnterSpan(MD_SPANTYPE type, void* detail);
  void LeaveSpan(MD_SPANTYPE type);
  void Text(MD_TEXTTYPE type, std::string_view text);

  // The rendered text; the builder is spent afterwards.
  std::string Finish();

 private:
  // A list item or quote: what its lines start with (the first line of an
  // item shows its marker, the rest line up under the text).
  struct Container {
    std::string first, rest;
    int width = 0;
    bool pendingFirst = true;
  };
  struct List {
    bool ordered = false;
    bool tight = true;
    unsigned next = 1;
    char delimiter = '.';
  };
  struct Link {
    size_t textStart = 0;
    std::string href;
  };

  void BeginBlock();
  void FlushInline();
  void EmitParagraph(std::string_view text);
  void EmitLine(std::string_view line);
  void EmitBlankLine();
  int ContentWidth() const;

  void EnterListItem();
  void LeaveListItem();
  void EnterHeading(unsigned level);
  void LeaveHeading();
  void LeaveCodeBlock();
  void EmitRule();
  void LeaveTable();

  void OpenSpan(const std::string& sequence);
  void CloseSpan();
  void CloseLink();

  Options options_;
  Theme theme_;
  std::string margin_;
  std::string out_;
  std::string inline_;
  std::vector<Container> containers_;
  std::vector<List> lists_;
  std::vector<std::string> spans_;
  std::vector<Link> links_;
  std::optional<Table> table_;
  bool inTableHead_ = false;
  bool pendingBlank_ = false;
  unsigned headingLevel_ = 0;
};

}  // namespace ondra::tui::markdown::detail
