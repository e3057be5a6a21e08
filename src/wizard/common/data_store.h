#pragma once

#include <any>
#include <map>
#include <string>

namespace ondra::wizard {

// DataStore is the wizard's shared answers: one map from key to a value of
// any type (bool, int, double after a session is loaded, std::string,
// std::vector<std::string>, std::map<std::string, std::string> for "config",
// or a screen's own record). The main model owns it; screens see copies of
// the keys they ask for.
using DataStore = std::map<std::string, std::any>;

// DataAs gives the value under key when it holds a T, else null.
template <typename T>
const T* DataAs(const DataStore& data, const std::string& key) {
  auto it = data.find(key);
  return it == data.end() ? nullptr : std::any_cast<T>(&it->second);
}

}  // namespace ondra::wizard
