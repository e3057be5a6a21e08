#pragma once

// Input checks shared by the wizard's entry screens: host names, user names,
// line-per-host text areas and whole numbers.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "tui/widgets/textarea.h"

namespace ondra::wizard {

// A fully qualified host name: at most 253 bytes, at least one dot, and
// every dot-separated label 1 to 63 letters, digits or hyphens, neither
// starting nor ending with a hyphen.
bool IsValidFQDN(std::string_view text);

// A Linux user name: a lower-case letter or underscore, then up to 31
// lower-case letters, digits, underscores or hyphens (or up to 30 and a
// final "$").
bool IsValidUsername(std::string_view text);

using LinePredicate = std::function<bool(std::string_view)>;

// Line numbers (decimal text, from 1) of the non-empty lines of text for
// which the predicate is false; empty lines are skipped but counted.
std::vector<std::string> InvalidLineNumbers(const LinePredicate& predicate, std::string_view text);
// The same for the lines where it is true.
std::vector<std::string> ValidLineNumbers(const LinePredicate& predicate, std::string_view text);

// The two above over a text area's value.
std::vector<std::string> ValidateTextarea(const LinePredicate& predicate,
                                          const tui::widgets::TextArea& textArea);
std::vector<std::string> GetValidCompilers(const LinePredicate& predicate,
                                           const tui::widgets::TextArea& textArea);

// Nothing when the text is a whole signed 64-bit decimal number (an optional
// sign, then digits); else "failed to convert string to integer: ...". The
// validator of the numeric text inputs.
Result<> DigitValidator(const std::string& text);

}  // namespace ondra::wizard
