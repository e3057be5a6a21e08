// Renders arbitrary bytes as Markdown under every style and a width taken
// from the input, and checks what the renderer promises: it succeeds, no line
// is wider than the wrap width, and no escape other than SGR comes out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"

using namespace ondra::tui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int wrap = data[0] % 64;
  markdown::Options options;
  options.wordWrap = wrap;
  options.margin = data[1] % 4;
  options.preserveNewLines = (data[1] & 0x10) != 0;
  options.style = static_cast<markdown::StyleName>((data[1] >> 5) % 3);
  style::SetColorProfile((data[1] & 0x80) ? style::Profile::TrueColor : style::Profile::Ascii);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  auto rendered = markdown::Render(text, options);
  if (!rendered) abort();
  if (wrap > 0 && style::Width(*rendered) > wrap) abort();
  std::string plain = style::StripAnsi(*rendered);
  if (plain.find('\x1b') != std::string::npos) abort();
  return 0;
}
