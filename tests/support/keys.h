#pragma once

// Key presses and pastes as the terminal's key decoder delivers them.

#include <string>

#include "tui/tea.h"

namespace ondra::testing {

// Key is a press of the named key ("enter", "ctrl+h", "alt+b"); a printable
// key ("a", "é") carries its text, as typing does.
inline tui::KeyMsg Key(const std::string& name) {
  tui::KeyMsg key;
  key.key = name;
  bool named = name.size() > 1 &&
               (name.find('+') != std::string::npos || (name[0] >= 'a' && name[0] <= 'z'));
  if (!named) key.text = name;
  if (name.rfind("alt+", 0) == 0) key.alt = true;
  return key;
}

inline tui::KeyMsg Paste(const std::string& text) {
  tui::KeyMsg key;
  key.key = text;
  key.text = text;
  key.paste = true;
  return key;
}

}  // namespace ondra::testing
