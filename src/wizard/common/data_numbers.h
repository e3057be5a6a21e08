#pragma once

// Reading numbers out of the data store. Screens store whole numbers as int
// and the node count as decimal text, but a resumed session brings every
// number back as a double; readers take all of these forms.

#include <optional>
#include <string>
#include <string_view>

#include "wizard/common/data_store.h"

namespace ondra::wizard {

// The node counts from which an installation gets compilers and a database
// server of its own.
inline constexpr long long kCompilerNodes = 2000;
inline constexpr long long kDatabaseNodes = 20000;

// ParseWholeNumber reads an optional sign and decimal digits, nothing else;
// anything else (empty, blanks, out of range) gives nullopt.
std::optional<long long> ParseWholeNumber(std::string_view text);

// DataWholeNumber gives the value under key when it is a number: an int, a
// long long, or a finite double (cut to its whole part). Text and other
// types give nullopt.
std::optional<long long> DataWholeNumber(const DataStore& data, const std::string& key);

// DataInt is DataWholeNumber narrowed to int; a value outside int gives
// nullopt.
std::optional<int> DataInt(const DataStore& data, const std::string& key);

// ManagedNodeCount reads "managed_node_count" as decimal text; text that is
// not a whole number, or no value, counts as 0. A number (as a loaded
// session may hold) counts as itself, cut to a whole number.
long long ManagedNodeCount(const DataStore& data);

// DataIsTrue: the value under key is the boolean true.
bool DataIsTrue(const DataStore& data, const std::string& key);

}  // namespace ondra::wizard
