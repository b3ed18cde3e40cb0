// The engine and its compiler in a game folder where someone has planted links, FIFOs or a
// read-only lock file, or where the disk is full: nothing is written outside the folder,
// nothing hangs, an old file is never left half replaced, and a failure says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "support/cp932.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;

struct ProgramResult {
  int exitCode = -1;  // -1: killed (it hung) or ended by a signal
  std::string standardError;
};

// Runs the compiler on a game folder, optionally with a file-size limit standing in for a
// full disk (SIGXFSZ ignored, so a write past the limit fails with EFBIG as on a full disk).
ProgramResult RunCompiler(const e2e::GameFolder& game, rlim_t fileSizeLimit = RLIM_INFINITY) {
  std::string errors = game.File("compiler.stderr");
  pid_t pid = fork();
  if (pid == 0) {
    std::optional<testsupport::FullDisk> full;  // in force through the exec
    if (fileSizeLimit != RLIM_INFINITY) full.emplace(fileSizeLimit);
    if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
    execl(MIRAVELL_COMPILER, MIRAVELL_COMPILER, game.Path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ProgramResult result;
  result.exitCode = e2e::WaitForExit(pid, 30, "the compiler");
  result.standardError = game.Read("compiler.stderr");
  return result;
}

enum class Plant { LinkToOutsideFile, LinkToOutsideName, Fifo };

struct Planted {
  std::string name;
  Plant plant;
};

// A game folder with one thing planted in it, and a folder beside it holding a victim file
// that a link may point to.
struct PlantedGame {
  e2e::GameFolder game;
  testsupport::TempDir outside;

  explicit PlantedGame(const Planted& p) {
    outside.Write("victim", "untouched");
    fs::remove(game.File(p.name));
    if (p.plant == Plant::LinkToOutsideFile) fs::create_symlink(outside.File("victim"), game.File(p.name));
    if (p.plant == Plant::LinkToOutsideName) fs::create_symlink(outside.File("created"), game.File(p.name));
    if (p.plant == Plant::Fifo) {
      EXPECT_EQ(0, mkfifo(game.File(p.name).c_str(), 0644)) << p.name;
    }
  }

  // The outside folder holds its victim unchanged and nothing else.
  void ExpectOutsideUntouched(const std::string& what) const {
    EXPECT_EQ(testsupport::TempDir::Read(outside.File("victim")), "untouched") << what;
    EXPECT_FALSE(fs::exists(outside.File("created"))) << what;
  }
};

std::string Describe(const Planted& p) {
  const char* kinds[] = {"link to an outside file", "link to an outside name", "FIFO"};
  return p.name + " planted as " + kinds[static_cast<int>(p.plant)];
}

TEST(HostileFiles, TheEngineNeitherWritesOutsideItsFolderNorHangs) {
  const Planted cases[] = {
      {"orvo_system.dat.tmp", Plant::LinkToOutsideFile},
      {"orvo_system.dat", Plant::LinkToOutsideFile},
      {".miravell.lock", Plant::LinkToOutsideName},
      {"orvo_system.dat", Plant::Fifo},
      {"orvo_save.dat", Plant::Fifo},
      {"orvo_sce.txt", Plant::Fifo},
      {"orvo_define.dat", Plant::Fifo},
      {"orvo_define.txt", Plant::Fifo},
      {"orvo_sce.dat", Plant::Fifo},
  };
  for (const Planted& p : cases) {
    PlantedGame planted(p);
    e2e::GameFolder& game = planted.game;
    // A hang would show as the runner's 60 s limit; the engine must end by itself.
    e2e::EngineResult result = game.Run({}, {"wait 300", "close"});
    EXPECT_EQ(result.exitCode, 0) << Describe(p) << "\n" << result.standardError;
    planted.ExpectOutsideUntouched(Describe(p));
    if (p.name != "orvo_sce.dat") {
      EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"})) << Describe(p);
      // The settings written at the end are a regular file of the folder, whole.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.File("orvo_system.dat")))) << Describe(p);
      EXPECT_EQ(fs::file_size(game.File("orvo_system.dat")), 67124u) << Describe(p);
    } else {
      EXPECT_EQ(result.trace, (std::vector<std::string>{"ended at start-up", "destroy"})) << Describe(p);
    }
  }
}

// A read-only lock file of the name older builds used does not let a second engine run.
TEST(HostileFiles, APlantedReadOnlyLockFileDoesNotAllowASecondEngine) {
  e2e::GameFolder game;
  game.Write(".miravell.lock", "");
  fs::permissions(game.File(".miravell.lock"), fs::perms::owner_read | fs::perms::group_read);
  pid_t first = game.Start({}, {"wait 3000", "close"});
  ASSERT_TRUE(game.WaitForTraceLine("running"));
  e2e::EngineResult second = game.Wait(game.Start({}, {"close"}, {}, "second.txt"), "second.txt");
  EXPECT_EQ(second.trace, (std::vector<std::string>{"already running"}));
  EXPECT_EQ(game.Wait(first).exitCode, 0);
}

// A full disk at the end of a run: the settings written at exit fail, the old file stays.
TEST(HostileFiles, AFullDiskAtExitKeepsTheOldSettingsFile) {
  e2e::GameFolder game;
  ASSERT_EQ(game.Run({}, {"wait 300", "close"}).exitCode, 0);
  std::string before = game.Read("orvo_system.dat");
  ASSERT_EQ(before.size(), 67124u);
  pid_t pid;
  {
    // Inherited by the engine (started by fork and exec) and lifted here again at once; the
    // small files this process writes meanwhile stay below it.
    testsupport::FullDisk full(20000);
    pid = game.Start({}, {"wait 300", "close"});
  }
  e2e::EngineResult result = game.Wait(pid);
  EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"}));
  EXPECT_EQ(game.Read("orvo_system.dat"), before);
  for (const auto& entry : fs::directory_iterator(game.Path()))
    EXPECT_EQ(entry.path().filename().string().rfind("orvo_system.dat.", 0), std::string::npos)
        << "temporary left: " << entry.path();
}

TEST(HostileFiles, TheCompilerNeitherWritesOutsideItsFolderNorHangs) {
  const Planted cases[] = {
      {"orvo_sce.dat", Plant::LinkToOutsideFile},
      {"modebug.bin", Plant::LinkToOutsideFile},
      {"modebug.bin.tmp", Plant::LinkToOutsideFile},
      {"orvo_define.dat", Plant::LinkToOutsideName},
      {"compile.log", Plant::LinkToOutsideFile},
      {"orvo_define.txt", Plant::Fifo},
      {"orvo_define.dat", Plant::Fifo},
  };
  for (const Planted& p : cases) {
    PlantedGame planted(p);
    e2e::GameFolder& game = planted.game;
    game.Write("orvo_sce.txt", "KeyWait\r\nFlagSet f1 1\r\n");
    ProgramResult result = RunCompiler(game);
    EXPECT_EQ(result.exitCode, 0) << Describe(p) << "\n" << result.standardError;
    planted.ExpectOutsideUntouched(Describe(p));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.File("orvo_sce.dat")))) << Describe(p);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.File("modebug.bin")))) << Describe(p);
  }
}

TEST(HostileFiles, TheCompilerRefusesAScriptSourceThatIsAFifo) {
  e2e::GameFolder game;
  fs::remove(game.File("orvo_sce.txt"));
  ASSERT_EQ(0, mkfifo(game.File("orvo_sce.txt").c_str(), 0644));
  ProgramResult result = RunCompiler(game);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.standardError.find("orvo_sce.txt (or it is not a regular file)"), std::string::npos)
      << result.standardError;
}

// A full disk during a compile: the good compiled script stays in place (the game still
// starts) and the compiler says which file it could not write and why.
TEST(HostileFiles, AFullDiskDuringACompileKeepsTheOldScriptAndSaysWhy) {
  e2e::GameFolder game;
  std::string good = game.Read("orvo_sce.dat");
  ASSERT_FALSE(good.empty());
  std::string source;
  for (int i = 0; i < 3000; ++i) source += testsupport::Sjis("「長い物語の一行です。」\r\n");
  game.Write("orvo_sce.txt", source);
  ProgramResult result = RunCompiler(game, 30000);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(game.Read("orvo_sce.dat"), good);
  EXPECT_NE(result.standardError.find("orvo_sce.dat: File too large"), std::string::npos) << result.standardError;
  EXPECT_EQ(game.Run({}, {"wait 300", "close"}).trace, (std::vector<std::string>{"running", "destroy"}));
}

}  // namespace
