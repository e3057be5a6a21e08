// What processes do the same way on every system, built on ChildProcess.
#include <thread>

#include "platform/process.h"

namespace ondra::platform {

Result<Captured> RunAndCapture(const std::string& program, const std::vector<std::string>& args) {
  ChildProcess child(program, args, "");
  auto started = child.Start();
  if (!started) return Fail(started.error());
  // Standard error is drained too, so a chatty program cannot block on it.
  std::thread drainErr([&child] {
    char buffer[4096];
    while (child.Read(ChildProcess::Pipe::Err, buffer) > 0) {
    }
  });
  Captured captured;
  char buffer[4096];
  while (std::size_t count = child.Read(ChildProcess::Pipe::Out, buffer)) {
    captured.output.append(buffer, count);
  }
  drainErr.join();
  auto code = child.Wait();
  if (!code) return Fail(code.error());
  captured.exitCode = *code;
  return captured;
}

}  // namespace ondra::platform
