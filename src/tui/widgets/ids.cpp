/*
 * Counts up from 1 in one atomic, so concurrent calls get different numbers.
 */
#include "tui/widgets/ids.h"

#include <atomic>

namespace ondra::tui::widgets {

int NextId() {
  static std::atomic<int> last{0};
  return ++last;
}

}  // namespace ondra::tui::widgets
