// miravell-compile GAMEDIR: compiles the definitions (orvo_define.txt, when present) and the
// script (orvo_sce.txt) of a game folder into their .dat files without opening a window.
// Problems go to GAMEDIR/compile.log and to standard error; every failure says why. The
// compiled files replace the old ones whole: a failed write (a full disk) leaves them as
// they were. Exit status 0 on success, 1 on a failed compile or write, a missing script
// source or wrong usage.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Says why a compile step failed: the write that failed, else the compile itself (whose
// problems were printed above and are in compile.log).
void Explain(const char* source) {
  std::string write = platform::LastWriteFailure();
  if (!write.empty())
    std::fprintf(stderr, "miravell-compile: %s: cannot write %s\n", source, write.c_str());
  else
    std::fprintf(stderr, "miravell-compile: %s did not compile (see compile.log)\n", source);
}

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
  char resolved[PATH_MAX];
  if (realpath(argv[1], resolved) == nullptr || !platform::FolderExists(platform::EnginePath(resolved))) {
    std::fprintf(stderr, "miravell-compile: %s is not a folder\n", argv[1]);
    return 1;
  }
  std::string folder = platform::EnginePath(resolved) + "\\";
  if (!platform::FileExists(folder + "orvo_sce.txt")) {
    std::fprintf(stderr, "miravell-compile: %s has no orvo_sce.txt (or it is not a regular file)\n", argv[1]);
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

  g_sceSystem.SetGameFolder(folder);
  g_sceSystem.SetHooks(hooks);
  platform::ClearWriteFailure();
  bool definitionsOk = g_sceSystem.LoadDefinitions("orvo_define", 3);  // compiles when the source exists
  if (!definitionsOk) Explain("orvo_define.txt");

  platform::DeleteFile(folder + "compile.log");
  g_sceMain.SetGameFolder(folder);
  g_sceMain.SetHooks(hooks);
  platform::ClearWriteFailure();
  bool scriptOk = g_sceMain.CompileScript("orvo_sce");
  for (const std::string& line : g_sceMain.CompileLogLines()) PrintCp932(line);
  if (!scriptOk) Explain("orvo_sce.txt");
  return definitionsOk && scriptOk ? 0 : 1;
}
