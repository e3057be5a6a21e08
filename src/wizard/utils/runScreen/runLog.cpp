/*
 * Stores output lines compactly and decides which of them are milestones and how they may be
 * drawn. A line log shares its storage with its copies, and each copy's own length marks how much
 * of that storage it sees. The cut-down log classifies a line by its prefix, cleans the text to be
 * shown and appends it behind the rule's mark to such a log.
 */
#include "wizard/utils/runScreen/runLog.h"

#include <algorithm>

#include "utils/clean_string.h"

namespace ondra::wizard::runkit {

LineLog::LineLog(const std::vector<std::string>& lines) {
  for (const auto& line : lines) Append(line);
}

void LineLog::Append(std::string_view line) {
  constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
  // The shared storage may be extended in place just by a copy whose end is the storage's end. If
  // A and B share 5 lines and A appends, the storage holds 6; B, still at 5, rebuilds its own 5
  // before adding.
  if (!storage_) {
    storage_ = std::make_shared<Storage>();
  } else if (storage_->places.size() != size_) {
    // Another copy has appended past our end: keep our lines, not its.
    LineLog own;
    for (std::size_t i = 0; i < size_; ++i) own.Append((*this)[i]);
    *this = std::move(own);
    // Rebuilding from zero lines leaves no storage behind, and the code below needs one.
    if (!storage_) storage_ = std::make_shared<Storage>();
  }
  auto& chunks = storage_->chunks;
  // A chunk is never filled past its capacity, so its bytes are not reallocated. With 1,048,000
  // bytes used of 1,048,576, a line of 1,000 opens a new chunk; a line above a mebibyte gets a
  // chunk of its own size.
  if (chunks.empty() || chunks.back().size() + line.size() > chunks.back().capacity()) {
    chunks.emplace_back().reserve(std::max(kChunkBytes, line.size()));
  }
  std::string& chunk = chunks.back();
  // The place is recorded before the bytes are appended, while the chunk's size is still the
  // line's start.
  storage_->places.push_back({static_cast<std::uint32_t>(chunks.size() - 1),
                              static_cast<std::uint32_t>(chunk.size()),
                              static_cast<std::uint32_t>(line.size())});
  chunk.append(line);
  ++size_;
}

// Drops this copy's share alone; other copies keep their lines.
void LineLog::Clear() {
  storage_.reset();
  size_ = 0;
}

// The index must be below size(); it is not checked here.
std::string_view LineLog::operator[](std::size_t index) const {
  const Place& place = storage_->places[index];
  return std::string_view(storage_->chunks[place.chunk]).substr(place.begin, place.length);
}

std::vector<std::string> LineLog::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(size_);
  for (std::size_t i = 0; i < size_; ++i) lines.emplace_back((*this)[i]);
  return lines;
}

namespace {

// The rule tables have static lifetime, so the spans over them and the rule pointers found in them
// stay valid. Prefixes match by exact case from the line's first byte.
constexpr MilestoneRule kPlanRules[] = {
    {"Starting", Milestone::Started, kStartedMark, false},
    {"Finished", Milestone::Finished, kFinishedMark, true},
    {"Failed", Milestone::Failed, kFailedMark, true},
};
constexpr MilestoneRule kConversionRules[] = {
    {"Starting", Milestone::Started, kStartedMark, true},
    {"Finished", Milestone::Finished, kFinishedMark, true},
};
constexpr MilestoneRule kDiscoveryRules[] = {
    {"Started", Milestone::Started, kStartedMark, false},
    {"Finished", Milestone::Finished, kFinishedMark, false},
};

}  // namespace

MilestoneRules PlanMilestones() { return kPlanRules; }
MilestoneRules ConversionMilestones() { return kConversionRules; }
MilestoneRules DiscoveryMilestones() { return kDiscoveryRules; }

const MilestoneRule* ClassifyLine(std::string_view line, MilestoneRules rules) {
  for (const MilestoneRule& rule : rules) {
    if (line.starts_with(rule.prefix)) return &rule;
  }
  return nullptr;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at text[at] and its code point; 0 when
// the bytes there are not one (overlong forms and surrogates included).
std::size_t DecodeOne(std::string_view text, std::size_t at, char32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
  // reach.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Tested on code points, not bytes, since bytes 0x80 to 0x9F also occur inside ordinary
// characters.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace

std::string DisplayLine(std::string_view line) {
  // Colour sequences may shrink the text, so a little more than is kept is
  // cleaned; the rest of a huge line is never looked at.
  std::string cleaned = utils::cleanString(line.substr(0, 4 * kDisplayBytes));
  std::string shown;
  shown.reserve(std::min(cleaned.size(), kDisplayBytes));
  std::size_t at = 0;
  while (at < cleaned.size()) {
    char32_t code = 0;
    std::size_t length = DecodeOne(cleaned, at, code);
    std::string_view piece =
        length == 0 ? kReplacement : std::string_view(cleaned).substr(at, length);
    // A bad byte is skipped alone, so decoding picks up at the next good character: E2 82 41 gives
    // two replacements and "A".
    at += length == 0 ? 1 : length;
    if (length != 0 && IsControl(code)) continue;
    // A replacement takes three bytes for one, so the piece's size counts: at 4,095 bytes it no
    // longer fits and the line ends there.
    if (shown.size() + piece.size() > kDisplayBytes) break;
    shown += piece;
  }
  return shown;
}

CutdownLog::CutdownLog() { Clear(); }

const MilestoneRule* CutdownLog::Add(std::string_view line, MilestoneRules rules) {
  return Add(line, line, rules);
}

const MilestoneRule* CutdownLog::Add(std::string_view line, std::string_view shown,
                                     MilestoneRules rules) {
  const MilestoneRule* rule = ClassifyLine(line, rules);
  // The mark comes on top of the display limit. It also keeps a milestone entry from being empty,
  // which is how the run screen tells an unused slot.
  if (rule != nullptr) entries_.Append(std::string(rule->mark) + DisplayLine(shown));
  return rule;
}

void CutdownLog::Clear() {
  entries_.Clear();
  for (int i = 0; i < highlightLimit; ++i) entries_.Append({});
}

}  // namespace ondra::wizard::runkit
