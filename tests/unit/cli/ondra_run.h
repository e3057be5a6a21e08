#pragma once

// Runs the built ondra binary as a user would, in a scratch working folder.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ondra::testing {

struct OndraOutcome {
  int status = -1;
  std::string out;
  std::string err;
  std::string all() const { return out + err; }
};

class OndraRun {
 public:
  OndraRun();
  ~OndraRun();
  OndraRun(const OndraRun&) = delete;
  OndraRun& operator=(const OndraRun&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;

  // Environment for the next runs; the simulator folder is first on PATH
  // unless WithoutTool was called.
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  void WithoutTool() { withTool_ = false; }

  OndraOutcome Run(const std::vector<std::string>& args, const std::string& input = "") const;

  // The argument lists the simulator recorded, one per invocation, without
  // the version queries (they run no plan).
  std::vector<std::vector<std::string>> ToolCalls() const;

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::string> env_;
  bool withTool_ = true;
};

}  // namespace ondra::testing
