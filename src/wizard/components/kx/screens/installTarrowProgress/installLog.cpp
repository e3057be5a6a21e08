/*
 * Turns the installation's texts into timestamped lines in the log file, wrapped rows for the
 * window and plain lines for the failure screen. All three go through one splitter, so a line
 * break means the same in each. No state is kept between calls: every append opens and closes the
 * file again.
 */
#include "wizard/components/kx/screens/installTarrowProgress/installLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/private_file.h"
#include "tui/style/style.h"
#include "utils/plan_output.h"
#include "wizard/utils/runScreen/runLog.h"

namespace ondra::wizard::screens::installTarrowProgress {

// The result is never empty: "" gives one empty line, and "a\n" gives "a" and "".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    auto end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> AppendToLogFile(const std::string& path, std::string_view text) {
  std::string lines;
  const std::string& time = Rfc3339Now();
  for (const std::string& line : SplitLines(text)) {
    if (!line.empty()) utils::AppendPlanLogLine(lines, time, line);
  }
  // A text of line breaks alone counts as written, without the file being opened.
  if (lines.empty()) return std::nullopt;
  std::FILE* file = platform::OpenPrivateForAppend(path);
  if (file == nullptr) return std::strerror(errno);
  const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
  // Kept before fclose, which may overwrite errno.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) return std::strerror(writeError);
  if (!closed) return std::strerror(errno);
  return std::nullopt;
}

std::vector<std::string> WindowRows(std::string_view state, const std::vector<std::string>& entries,
                                    int width) {
  std::vector<std::string> rows;
  auto add = [&](std::string_view text) {
    for (const std::string& line : SplitLines(text)) {
      std::string clean = runkit::DisplayLine(line);
      if (clean.empty()) {
        rows.emplace_back();
        continue;
      }
      // A very narrow terminal can make width zero or negative, so at least one column is used.
      for (std::string& row : SplitLines(tui::style::Wrap(clean, std::max(1, width)))) {
        rows.push_back(std::move(row));
      }
    }
  };
  add(state);
  add("");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // With the entries "", "", "x", the rows after the state and its blank are one empty row and
    // "x".
    if (i == 0 || !entries[i].empty()) add(entries[i]);
  }
  return rows;
}

std::vector<std::string> FailureLines(const std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  for (const std::string& entry : entries) {
    for (std::string& line : SplitLines(entry)) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ondra::wizard::screens::installTarrowProgress
