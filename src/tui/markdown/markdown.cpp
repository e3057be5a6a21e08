/*
 * Connects the md4c parser to the builder. Render makes a new builder for each call and passes its
 * address as user data; the parser hands that back to each callback, which forwards the event to
 * the builder, and the finished text is taken once parsing succeeds. The rendering state lives in
 * that local builder, so a Renderer can be used again.
 */
#include "tui/markdown/markdown.h"

#include "tui/markdown/builder.h"

namespace ondra::tui::markdown {
namespace {

constexpr unsigned kFlags = MD_FLAG_TABLES | MD_FLAG_PERMISSIVEAUTOLINKS;

detail::Builder& Of(void* userdata) { return *static_cast<detail::Builder*>(userdata); }

int EnterBlock(MD_BLOCKTYPE type, void* detail, void* userdata) {
  Of(userdata).EnterBlock(type, detail);
  // A nonzero value would make md4c abort the parse.
  return 0;
}
int LeaveBlock(MD_BLOCKTYPE type, void* detail, void* userdata) {
  Of(userdata).LeaveBlock(type, detail);
  return 0;
}
int EnterSpan(MD_SPANTYPE type, void* detail, void* userdata) {
  Of(userdata).EnterSpan(type, detail);
  return 0;
}
int LeaveSpan(MD_SPANTYPE type, void*, void* userdata) {
  Of(userdata).LeaveSpan(type);
  return 0;
}
int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata) {
  Of(userdata).Text(type, std::string_view(text, size));
  return 0;
}

}  // namespace

StyleName StandardStyleFor(bool dark) { return dark ? StyleName::Dark : StyleName::Light; }

Result<std::string> Renderer::Render(std::string_view markdown) const {
  // MD_SIZE is narrower than size_t on 64-bit platforms, and the cast below would silently cut the
  // length.
  if (markdown.size() > static_cast<size_t>(static_cast<MD_SIZE>(-1))) {
    return Fail("error rendering markdown: document too large");
  }
  detail::Builder builder(options_, detail::ThemeFor(options_));
  MD_PARSER parser{};
  parser.abi_version = 0;
  parser.flags = kFlags;
  parser.enter_block = EnterBlock;
  parser.leave_block = LeaveBlock;
  parser.enter_span = EnterSpan;
  parser.leave_span = LeaveSpan;
  parser.text = Text;
  int status = md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &builder);
  if (status != 0) return Fail("error rendering markdown: parser failed");
  return builder.Finish();
}

Result<std::string> Render(std::string_view markdown, const Options& options) {
  return Renderer(options).Render(markdown);
}

}  // namespace ondra::tui::markdown
