// The start-up's font check: a settings file naming a face that is not installed here comes
// back from the run with the default face, and an installed face is kept.
#include <gtest/gtest.h>

#include "e2e/engine_run.h"
#include "platform/files.h"
#include "shell/MOSysConfig.h"

namespace {

std::string FaceAfterARun(const std::string& face) {
  e2e::GameFolder game;
  std::string folder = platform::EnginePath(game.Path()) + "\\";
  MOSysConfig before;
  before.Initialize();
  before.SetFolder(folder);
  before.Record().SetFontFace(face);
  EXPECT_TRUE(before.SaveSystemData());
  e2e::EngineResult result = game.Run({}, {"wait 300", "close"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  MOSysConfig after;
  after.Initialize();
  after.SetFolder(folder);
  EXPECT_TRUE(after.LoadSystemData());
  return after.Record().FontFace();
}

TEST(FontCheck, AFaceThatIsNotInstalledBecomesTheDefaultAtStartUp) {
  EXPECT_EQ(FaceAfterARun("No Such Face 42"), MOSysConfig::kDefaultFontFace);
  EXPECT_EQ(FaceAfterARun("IPAGothic"), "IPAGothic");
}

}  // namespace
