// Wraps and truncates arbitrary bytes and checks the promises: no line wider
// than the width (two cells for a lone wide character), the visible text kept
// apart from blanks, and truncation never widening a line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tui/style/style.h"

using namespace ondra::tui::style;

namespace {

std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int width = data[0] % 40;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string wrapped = Wrap(text, width);
  if (width > 0 && Width(wrapped) > std::max(width, 2)) abort();
  if (WithoutBlanks(StripAnsi(wrapped)) != WithoutBlanks(StripAnsi(text))) abort();

  std::string cut = Truncate(text, width);
  if (Width(cut) > width) abort();
  if (Height(cut) != Height(text)) abort();

  SetColorProfile(Profile::TrueColor);
  std::string rendered = Style().Width(width + 1).Foreground("#FF0000").Render(text);
  if (Width(rendered) > std::max(width + 1, 2)) abort();
  return 0;
}
