// Developer modes 2 and 4: the program compiles the game folder's sources and ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/engine_run.h"
#include "support/cp932.h"

namespace {

// Both passing compiles share this text. The name bg01 and the comment words are plain ASCII, so
// unlike the script source it needs no Sjis conversion.
const char kDefinitions[] = "FCGNS bg01\r\nSaveComment top chapter\r\n";

bool Exists(const e2e::GameFolder& game, const std::string& name) {
  return std::filesystem::exists(game.File(name));
}

TEST(CompileModes, ModeTwoCompilesBothSourcesAndEnds) {
  e2e::GameFolder game;
  // Without this removal, a compiled script already lying in the folder would satisfy the
  // existence check after the run.
  std::filesystem::remove(game.File("orvo_sce.dat"));
  game.Write("orvo_define.txt", kDefinitions);
  game.Write("orvo_sce.txt", testsupport::Sjis("FlagSet f1 1\r\n「こんにちは」\r\n"));
  e2e::EngineResult result = game.Run({"2"}, {});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace, (std::vector<std::string>{"ended at start-up", "destroy"}));
  EXPECT_TRUE(Exists(game, "orvo_define.dat"));
  EXPECT_TRUE(Exists(game, "orvo_sce.dat"));
  EXPECT_TRUE(Exists(game, "modebug.bin"));
  EXPECT_FALSE(Exists(game, "compile.log")) << "a clean compile writes no log";

  // The compiled files then run in normal play, and the settings are written at the end.
  EXPECT_EQ(game.Run({}, {"wait 300", "close"}).trace, (std::vector<std::string>{"running", "destroy"}));
  EXPECT_EQ(game.Read("orvo_system.dat").size(), 67124u);
}

TEST(CompileModes, ModeFourCompilesTheDefinitionsOnlyAndEnds) {
  e2e::GameFolder game;
  // Read before the run, because the comparison needs the old bytes. The new orvo_sce.txt is a
  // valid source, so a mode that did compile it would replace them.
  std::string scriptBefore = game.Read("orvo_sce.dat");
  game.Write("orvo_define.txt", kDefinitions);
  game.Write("orvo_sce.txt", "FlagSet f1 1\r\n");
  e2e::EngineResult result = game.Run({"4"}, {});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace, (std::vector<std::string>{"ended at start-up", "destroy"}));
  EXPECT_TRUE(Exists(game, "orvo_define.dat"));
  EXPECT_EQ(game.Read("orvo_sce.dat"), scriptBefore) << "the script is not compiled in mode 4";
}

TEST(CompileModes, ABrokenSourceWritesTheCompileLog) {
  e2e::GameFolder game;
  std::filesystem::remove(game.File("orvo_sce.dat"));
  game.Write("orvo_sce.txt", "KeyWait\r\nif f1 = 1\r\nKeyWait\r\n");
  e2e::EngineResult result = game.Run({"2"}, {});
  // A failed compile also exits with 0, so only the log and the absent orvo_sce.dat tell it from a
  // good one.
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  std::string log = game.Read("compile.log");
  std::string expected = testsupport::Sjis("「endif」が存在しないため、「if」の終了が判別できません。") + "(Line:2)";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
  EXPECT_FALSE(Exists(game, "orvo_sce.dat"));
}

TEST(CompileModes, ClosingTheWindowDuringACompileEndsIt) {
  e2e::GameFolder game;
  std::filesystem::remove(game.File("orvo_sce.dat"));
  std::string source;
  // The source must be long enough for the close to arrive while the compile still runs: 20000
  // lines of 14 bytes are 280000 bytes. A compile that finished first would leave an orvo_sce.dat.
  for (int i = 0; i < 20000; ++i) source += "FlagAdd f1 1\r\n";
  game.Write("orvo_sce.txt", source);
  e2e::EngineResult result = game.Run({"3"}, {"close"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  // The order is the reverse of a completed compile: the window is destroyed first, and only then
  // does start-up end.
  EXPECT_EQ(result.trace, (std::vector<std::string>{"destroy", "ended at start-up"}));
  EXPECT_FALSE(Exists(game, "orvo_sce.dat")) << "the cancelled compile writes nothing";
}

}  // namespace
