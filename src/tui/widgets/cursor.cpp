/*
 * Drives a cursor's blink through messages. In Blink mode, Focus, RestartBlink and an accepted
 * CursorBlinkMsg each lead to ScheduleBlink, whose Tick later delivers the message for the next
 * flip. Update works on a copy, so the caller must keep the returned Cursor as well as run the
 * command: the copy holds the tag the next tick has to match.
 */
#include "tui/widgets/cursor.h"

#include "tui/widgets/ids.h"

namespace ondra::tui::widgets {

Cmd Blink() {
  return [] { return Msg(InitialBlinkMsg{}); };
}

Cursor::Cursor() : id_(NextId()) {}

Cmd Cursor::Focus() {
  focus_ = true;
  on_ = true;
  if (mode_ != CursorMode::Blink) return {};
  return ScheduleBlink();
}

void Cursor::Blur() {
  focus_ = false;
  on_ = false;
}

Cmd Cursor::RestartBlink() {
  on_ = true;
  if (!focus_ || mode_ != CursorMode::Blink) return {};
  return ScheduleBlink();
}

Cmd Cursor::ScheduleBlink() {
  // Raised before the capture, so a tick still pending from an earlier cycle fails the tag check
  // in Update.
  ++tag_;
  int id = id_, tag = tag_;
  return Tick(speed_, [id, tag](auto) { return Msg(CursorBlinkMsg{id, tag}); });
}

std::pair<Cursor, Cmd> Cursor::Update(const Msg& msg) const {
  Cursor next = *this;
  if (MsgAs<InitialBlinkMsg>(msg)) {
    return {next, next.RestartBlink()};
  }
  const auto* blink = MsgAs<CursorBlinkMsg>(msg);
  if (!blink || blink->id != id_ || blink->tag != tag_) return {next, {}};
  if (!focus_ || mode_ != CursorMode::Blink) return {next, {}};
  next.on_ = !on_;
  // The pair copies next only after ScheduleBlink has raised its tag, so the returned cursor
  // accepts the new tick.
  return {next, next.ScheduleBlink()};
}

bool Cursor::Shown() const {
  if (!focus_) return false;
  switch (mode_) {
    case CursorMode::Static:
      return true;
    case CursorMode::Blink:
      return on_;
    case CursorMode::Hide:
      return false;
  }
  return false;
}

std::string Cursor::Render(const std::string& character, const style::Style& textStyle) const {
  // Reverse video has no colour, so it is the one mark that reads on every
  // theme; a plain-text terminal gets the character alone.
  if (!Shown() || style::ColorProfile() == style::Profile::Ascii) {
    return textStyle.Render(character);
  }
  return "\x1b[7m" + character + "\x1b[27m";
}

}  // namespace ondra::tui::widgets
