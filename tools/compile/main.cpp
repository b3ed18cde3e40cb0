// miravell-compile GAMEDIR: compiles the definitions (orvo_define.txt, when present) and the
// script (orvo_sce.txt) of a game folder into their .dat files without opening a window.
// Problems go to GAMEDIR/compile.log and to standard error. Exit status 0 on success, 1 on
// a failed compile, a missing script source or wrong usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/GFilePack.h"
#include "platform/files.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"

namespace {

void PrintCp932(const std::string& text) {
  std::fprintf(stderr, "%s\n", platform::Utf8FromCp932(text).c_str());
}

const char kUsage[] =
    "usage: miravell-compile GAMEDIR\n"
    "  compiles GAMEDIR/orvo_define.txt (when present) and GAMEDIR/orvo_sce.txt into their\n"
    "  .dat files; problems are written to GAMEDIR/compile.log and printed here.\n"
    "  Exit status 0 when both compile, 1 otherwise.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::error_code error;
  std::filesystem::path dir = std::filesystem::absolute(argv[1], error);
  if (error || !std::filesystem::is_directory(dir, error)) {
    std::fprintf(stderr, "miravell-compile: %s is not a folder\n", argv[1]);
    return 1;
  }
  std::string folder = platform::EnginePath(dir.string()) + "\\";
  if (!std::filesystem::exists(platform::HostPath(folder + "orvo_sce.txt"), error)) {
    std::fprintf(stderr, "miravell-compile: %s has no orvo_sce.txt\n", argv[1]);
    return 1;
  }

  // The picture pack's names for the resource check, as the game has them at start-up.
  GFilePack picturePack;
  picturePack.OpenPack((folder + "cg\\psbpack.dat").c_str());  // a missing pack has no entries
  script::ScriptHooks hooks;
  hooks.picturePackNames = [&picturePack] { return picturePack.Names(); };
  hooks.windowTitle = "miravell-compile";
  hooks.report = PrintCp932;
  hooks.messageBox = [](const std::string& caption, const std::string& text, uint32_t) {
    PrintCp932(caption + ": " + text);
  };

  gSceSystem.SetGameFolder(folder);
  gSceSystem.SetHooks(hooks);
  bool ok = gSceSystem.LoadDefinitions("orvo_define", 3);  // compiles when the source exists

  std::filesystem::remove(platform::HostPath(folder + "compile.log"), error);
  gSceMain.SetGameFolder(folder);
  gSceMain.SetHooks(hooks);
  ok = gSceMain.CompileScript("orvo_sce") && ok;
  for (const std::string& line : gSceMain.CompileLogLines()) PrintCp932(line);
  return ok ? 0 : 1;
}
