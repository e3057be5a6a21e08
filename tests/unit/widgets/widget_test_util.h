#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/style/style.h"
#include "tui/tea.h"

namespace ondra::tui::widgets::testing {

// A key press as the decoder gives it: printable keys carry their text.
inline KeyMsg Key(const std::string& name) {
  KeyMsg key;
  key.key = name;
  bool named = name.size() > 1 &&
               (name.find('+') != std::string::npos || (name[0] >= 'a' && name[0] <= 'z'));
  if (!named) key.text = name;
  if (name.rfind("alt+", 0) == 0) key.alt = true;
  return key;
}

inline KeyMsg Paste(const std::string& text) {
  KeyMsg key;
  key.key = text;
  key.text = text;
  key.paste = true;
  return key;
}

// Feeds the key presses one by one; every printable name of one character
// (or a multi-byte character) is typed as text.
template <typename Widget>
Widget Press(Widget widget, const std::vector<std::string>& keys) {
  for (const auto& name : keys) widget = widget.Update(Key(name)).first;
  return widget;
}

template <typename Widget>
Widget Type(Widget widget, const std::string& text) {
  KeyMsg key;
  key.key = text;
  key.text = text;
  return widget.Update(key).first;
}

// Views are compared as plain text.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { style::SetColorProfile(style::Profile::Ascii); }
};

}  // namespace ondra::tui::widgets::testing
