#pragma once

// The installation's log as the progress screen keeps it: the texts of
// the tasks and of the screen, written to the log file as plan log lines
// and laid out as the rows of the screen's window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondra::wizard::screens::installTarrowProgress {

// The lines of a text, split at "\n" (a text without one is one line).
std::vector<std::string> SplitLines(std::string_view text);

// AppendToLogFile appends each non-empty line of text as a plan log line.
// The file is created readable by its owner alone: it holds the tool's
// output, which may name hosts and accounts. Why it could not be written,
// or nothing.
std::optional<std::string> AppendToLogFile(const std::string& path, std::string_view text);

// WindowRows lays out the window: the state line, a blank row, then the
// entries, of which the first always shows and later ones only when they
// hold something. Each line is cleaned of what could drive the terminal
// and wrapped at width, not cut: one may be a command the user must type.
std::vector<std::string> WindowRows(std::string_view state, const std::vector<std::string>& entries,
                                    int width);

// FailureLines is every line of every entry, for the failure screen.
std::vector<std::string> FailureLines(const std::vector<std::string>& entries);

}  // namespace ondra::wizard::screens::installTarrowProgress
