// ondra_make_install_files FOLDER: writes the files installed beside the
// program, made from this build's command set: the manual page ondra.1 and
// the completion scripts ondra.bash, _ondra (zsh) and ondra.fish. Run at
// build time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cmd/man_page.h"
#include "cmd/root.h"

namespace {

// Whole or not at all: a build stopped half way leaves no short file that
// looks done.
bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(part, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ondra_make_install_files FOLDER\n");
    return 2;
  }
  using namespace ondra::cmd;
  const std::filesystem::path folder = argv[1];
  const std::vector<Command> commands = CommandSet(kVersion);
  struct Output {
    const char* name;
    std::string text;
  };
  std::vector<Output> outputs = {{"ondra.1", ManPage(commands, PersistentFlags(), kVersion)}};
  for (const auto& [shell, name] : {std::pair{"bash", "ondra.bash"}, std::pair{"zsh", "_ondra"},
                                    std::pair{"fish", "ondra.fish"}}) {
    auto script = CompletionScript(shell, commands);
    if (!script) {
      std::fprintf(stderr, "ondra_make_install_files: %s\n", script.error().message().c_str());
      return 1;
    }
    outputs.push_back({name, *script});
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const Output& output : outputs) {
    if (!WriteWhole(folder / output.name, output.text)) {
      std::fprintf(stderr, "ondra_make_install_files: cannot write %s\n",
                   (folder / output.name).c_str());
      return 1;
    }
  }
  return 0;
}
