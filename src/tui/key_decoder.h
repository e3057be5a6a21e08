#pragma once

// Turns raw terminal input bytes into key messages. Input arrives in chunks
// that may split any sequence, so the decoder keeps what it cannot decode yet
// and waits for more; the caller decides, after a short silence, that a held
// ESC really was the escape key (Flush).

#include <string>
#include <string_view>
#include <vector>

#include "tui/tea.h"

namespace ondra::tui {

class KeyDecoder {
 public:
  // Feed takes the next bytes and returns every key now complete, in order.
  std::vector<KeyMsg> Feed(std::string_view bytes);

  // Waiting tells whether bytes are held that may still grow into a longer
  // sequence (a lone ESC, half a CSI sequence, part of a UTF-8 character).
  // A bracketed paste in progress does not count: it ends only with its
  // closing marker.
  bool Waiting() const;

  // Flush decodes the held bytes as they stand: a lone ESC becomes "esc", an
  // unfinished sequence is dropped, a partial character becomes U+FFFD.
  std::vector<KeyMsg> Flush();

 private:
  void Decode(bool flushing);
  size_t DecodePaste(size_t pos);
  size_t DecodeEscape(size_t pos, bool flushing);
  size_t DecodeCsi(size_t pos);
  size_t DecodeSs3(size_t pos);
  size_t DecodePlain(size_t pos, bool flushing, bool alt);

  std::string buffer_;
  std::string paste_;
  bool pasting_ = false;
  std::vector<KeyMsg> out_;
};

}  // namespace ondra::tui
