#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/style/style.h"
#include "tui/tea.h"

namespace ondra::tui::widgets::testing {

using ondra::testing::Key;
using ondra::testing::Paste;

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
