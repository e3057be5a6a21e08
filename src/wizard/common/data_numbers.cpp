/*
 * Turns loosely typed answers into integers, giving nullopt for what does not fit. DataWholeNumber
 * tries the stored number types in turn and DataInt narrows its result. ManagedNodeCount looks for
 * text first, through ParseWholeNumber, and replaces nullopt with 0.
 */
#include "wizard/common/data_numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace ondra::wizard {

std::optional<long long> ParseWholeNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // With one sign already removed, this refuses a second one, as in "+-5".
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  unsigned long long magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it is parsed unsigned and returned
    // as a case of its own: negating it as a long long would overflow.
    if (magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) return std::nullopt;
    return magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1
               ? LLONG_MIN
               : -static_cast<long long>(magnitude);
  }
  if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
  return static_cast<long long>(magnitude);
}

std::optional<long long> DataWholeNumber(const DataStore& data, const std::string& key) {
  auto it = data.find(key);
  if (it == data.end()) return std::nullopt;
  const std::any& value = it->second;
  if (const auto* number = std::any_cast<int>(&value)) return *number;
  if (const auto* number = std::any_cast<long long>(&value)) return *number;
  if (const auto* number = std::any_cast<double>(&value)) {
    // Beyond this a double no longer converts to a long long safely.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(*number) || std::fabs(*number) >= kLimit) return std::nullopt;
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(*number);
  }
  return std::nullopt;
}

std::optional<int> DataInt(const DataStore& data, const std::string& key) {
  auto number = DataWholeNumber(data, key);
  if (!number || *number < INT_MIN || *number > INT_MAX) return std::nullopt;
  return static_cast<int>(*number);
}

long long ManagedNodeCount(const DataStore& data) {
  if (const auto* text = DataAs<std::string>(data, "managed_node_count")) {
    return ParseWholeNumber(*text).value_or(0);
  }
  return DataWholeNumber(data, "managed_node_count").value_or(0);
}

bool DataIsTrue(const DataStore& data, const std::string& key) {
  const bool* flag = DataAs<bool>(data, key);
  return flag != nullptr && *flag;
}

}  // namespace ondra::wizard
