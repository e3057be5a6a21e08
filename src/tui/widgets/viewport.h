#pragma once

// A scrollable window over lines of text. Width and Height are the outer size:
// the style's border and padding take their share, and the lines are shown in
// what is left.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/key.h"

namespace ondra::tui::widgets {

struct ViewportKeyMap {
  Binding pageDown{};
  Binding pageUp{};
  Binding halfPageUp{};
  Binding halfPageDown{};
  Binding up{};
  Binding down{};
  Binding top{};
  Binding bottom{};
};

ViewportKeyMap DefaultViewportKeyMap();

struct ViewportOptions {
  int width = 0;
  int height = 0;
  style::Style style{};
  ViewportKeyMap keyMap = DefaultViewportKeyMap();
  bool keysEnabled = true;
};

class Viewport {
 public:
  explicit Viewport(ViewportOptions options = {});

  ViewportOptions& Options() { return options_; }
  const ViewportOptions& Options() const { return options_; }

  std::pair<Viewport, Cmd> Update(const Msg& msg) const;
  // The visible lines, each cut or padded to the content width, exactly the
  // content height of them, drawn inside the style.
  std::string View() const;

  void SetContent(std::string_view content);
  int Width() const { return options_.width; }
  int Height() const { return options_.height; }
  void SetWidth(int width) { options_.width = width; }
  void SetHeight(int height);
  void SetStyle(style::Style style);

  int YOffset() const { return yOffset_; }
  void SetYOffset(int offset);

  void LineDown(int lines) { SetYOffset(yOffset_ + lines); }
  void LineUp(int lines) { SetYOffset(yOffset_ - lines); }
  void PageDown() { LineDown(ContentHeight()); }
  void PageUp() { LineUp(ContentHeight()); }
  void HalfPageDown() { LineDown(std::max(1, ContentHeight() / 2)); }
  void HalfPageUp() { LineUp(std::max(1, ContentHeight() / 2)); }
  void GotoTop() { SetYOffset(0); }
  void GotoBottom() { SetYOffset(MaxYOffset()); }

  bool AtTop() const { return yOffset_ <= 0; }
  bool AtBottom() const { return yOffset_ >= MaxYOffset(); }
  // 0 at the top, 1 at the bottom (and when everything fits).
  double ScrollPercent() const;

  int TotalLineCount() const { return static_cast<int>(lines_.size()); }
  int VisibleLineCount() const;

  int ContentWidth() const;
  int ContentHeight() const;

 private:
  int MaxYOffset() const;

  ViewportOptions options_;
  std::vector<std::string> lines_;
  int yOffset_ = 0;
};

}  // namespace ondra::tui::widgets
