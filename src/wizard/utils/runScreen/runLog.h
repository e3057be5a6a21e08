#pragma once

// The logs of a plan run as the run screens keep them: the full log of every
// output line, and the cut-down log of milestone lines drawn on screen.
// A plan may print hundreds of thousands of lines and a screen value is
// copied on every message, so the lines live in storage the copies share
// and a copy costs the same whatever the log's length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondra::wizard::runkit {

// LineLog is an append-only list of lines with value semantics: copies
// share the lines they have in common. A copy that appends after another
// copy has appended to the shared storage takes its own storage first, so
// no copy ever sees lines that were not appended to it.
class LineLog {
 public:
  LineLog() = default;
  explicit LineLog(const std::vector<std::string>& lines);

  void Append(std::string_view line);
  void Clear();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Valid until the log is appended to or cleared.
  std::string_view operator[](std::size_t index) const;
  // A copy of every line, in order.
  std::vector<std::string> Lines() const;

 private:
  // Lines' bytes back to back in chunks of about a mebibyte, and where each
  // line lies: no allocation per line, and a growing log never moves (or
  // touches again) what it already holds, so it stays close to its own size
  // in memory.
  struct Place {
    std::uint32_t chunk;
    std::uint32_t begin;
    std::uint32_t length;
  };
  struct Storage {
    std::vector<std::string> chunks;
    std::vector<Place> places;
  };
  std::shared_ptr<Storage> storage_;
  std::size_t size_ = 0;
};

// The cut-down log starts, and starts again after each run, with this many
// empty slots, so the first milestones appear at the bottom of the view.
inline constexpr int highlightLimit = 15;

inline constexpr std::string_view kStartedMark = "🔨 ";
inline constexpr std::string_view kFinishedMark = "🏁 ";
inline constexpr std::string_view kFailedMark = "😬 ";

enum class Milestone { None, Started, Finished, Failed };

// A milestone is a line that begins with a rule's prefix: it joins the
// cut-down log behind the rule's mark, and may move the bar one step.
struct MilestoneRule {
  std::string_view prefix;
  Milestone milestone;
  std::string_view mark;
  bool advancesBar;
};
using MilestoneRules = std::span<const MilestoneRule>;

// The plans that install and upgrade: "Starting" (not counted), "Finished"
// and "Failed" (each one step).
MilestoneRules PlanMilestones();
// The conversion plan counts "Starting" and "Finished"; "Failed" is not
// marked.
MilestoneRules ConversionMilestones();
// The discovery plan marks "Started" and "Finished" and has no bar.
MilestoneRules DiscoveryMilestones();

// ClassifyLine finds the first rule whose prefix begins the line; none
// when no rule's does.
const MilestoneRule* ClassifyLine(std::string_view line, MilestoneRules rules = PlanMilestones());

// Bytes of an output line kept for drawing: far more than any terminal row
// shows, and few enough that a megabyte line costs nothing per frame.
inline constexpr std::size_t kDisplayBytes = 4096;

// DisplayLine is the copy of an output line that may be drawn: colour
// sequences, line ends and tabs removed as cleanString does, then every
// other control character (an escape that starts no colour sequence, C1
// controls included) dropped, bytes that are not UTF-8 replaced by U+FFFD,
// and the line cut to kDisplayBytes on a character boundary. What is drawn
// can then neither move the cursor nor change colours outside its row.
std::string DisplayLine(std::string_view line);

// CutdownLog is highlightLimit empty slots followed by the milestone lines.
class CutdownLog {
 public:
  CutdownLog();
  // Adds the line with its mark when it is a milestone; gives its rule.
  const MilestoneRule* Add(std::string_view line, MilestoneRules rules = PlanMilestones());
  // The same for a line that is shown otherwise than it came (its secrets
  // masked): the line as it came decides, so a secret that happens to sit
  // in a milestone's first word hides neither the milestone nor the step.
  const MilestoneRule* Add(std::string_view line, std::string_view shown, MilestoneRules rules);
  // Back to the empty slots alone.
  void Clear();
  const LineLog& Entries() const { return entries_; }

 private:
  LineLog entries_;
};

}  // namespace ondra::wizard::runkit
