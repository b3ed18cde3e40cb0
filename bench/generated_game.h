#pragma once
// A generated game for the whole-program benchmarks: a copy of the engine program, the demo
// game's pictures and definitions, and a scenario of numbered message lines (a background
// change every few lines) compiled to its .dat, in a folder of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/cp932.h"
#include "support/temp_dir.h"

namespace bench {

// Message lines, each third spoken by a named character, the others narration; a background
// change opens the scenario and every linesPerBackground lines.
inline std::string GeneratedScenario(int messages, int linesPerBackground) {
  std::string source;
  for (int line = 0; line < messages; ++line) {
    if (line % linesPerBackground == 0)
      source += (line / linesPerBackground) % 2 == 0 ? "CgFull bgHillDusk\r\n" : "CgFull bgHillNight\r\n";
    const std::string number = std::to_string(line + 1);
    source += line % 3 == 0 ? "ミラ「" + number + "行目。丘の上から町の灯りが見えます。」\r\n"
                            : "@!「" + number + "行目のメッセージは、地の文として読まれます。」\r\n";
  }
  return source;
}

class GeneratedGame {
 public:
  // The demo game is MIRAVELL_DEMO_GAME or build/demo-game (tools/make-demo); its opening
  // movie comes along when withMovie. scenarioUtf8 is converted to Shift_JIS and compiled.
  // False (the run marked skipped and why) when something is missing or does not compile.
  bool Make(benchmark::State& state, const std::string& scenarioUtf8, bool withMovie) {
    namespace fs = std::filesystem;
    const char* folder = std::getenv("MIRAVELL_DEMO_GAME");
    const fs::path demo = folder != nullptr ? folder : "build/demo-game";
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    if (!fs::exists(demo / "cg") || (withMovie && !fs::exists(demo / "movie/op.mpg"))) {
      state.SkipWithError(("no demo pictures or movie in " + demo.string() + ": run tools/make-demo").c_str());
      return false;
    }
    fs::copy_file(bin / "miravell", File("miravell"));
    fs::copy(demo / "cg", File("cg"), fs::copy_options::recursive);
    if (withMovie) {
      fs::create_directories(File("movie"));
      fs::copy_file(demo / "movie/op.mpg", File("movie/op.mpg"));
    }
    fs::copy_file(demo / "orvo_define.txt", File("orvo_define.txt"));
    dir_.Write("orvo_sce.txt", testsupport::Sjis(scenarioUtf8));
    const std::string compile = "'" + (bin / "miravell-compile").string() + "' '" + dir_.Path() + "' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0) {
      state.SkipWithError("the generated scenario does not compile");
      return false;
    }
    return true;
  }

  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }

 private:
  testsupport::TempDir dir_;
};

}  // namespace bench
