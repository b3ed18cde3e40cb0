// Saving and loading as a player does it, in the real program: the demo is played to its
// night scene (a background, two characters, music, a flag), saved in slot 57 from the save
// screen, the program quits and starts again, the title's load screen brings the game back
// (first an automatic save from its own page, then slot 57), the screen matches the one saved
// and the next click goes on with the scenario. Both runs start outside the game folder: the
// thumbnails still land in the game's cg folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysSave.h"
#include "support/temp_dir.h"

namespace {

using e2e::ReadPicture;

// How far two screens are apart: the mean difference of a channel (0 to 255) and the share of
// pixels that differ by more than 48 in some channel. Both 255 when a picture is missing.
struct Distance {
  double mean = 255, changedShare = 1;
};
Distance Compare(const std::string& a, const std::string& b, int top = 0, int bottom = 720) {
  platform::DecodedPicture pa = ReadPicture(a), pb = ReadPicture(b);
  Distance d;
  if (pa.width < 1280 || pb.width < 1280 || pa.height < bottom || pb.height < bottom) return d;
  double sum = 0;
  long changed = 0, count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < 1280; ++x) {
      const uint8_t* p = &pa.pixels[(static_cast<size_t>(y) * pa.width + x) * 4];
      const uint8_t* q = &pb.pixels[(static_cast<size_t>(y) * pb.width + x) * 4];
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(p[c] - q[c]);
        sum += diff;
        most = std::max(most, diff);
      }
      if (most > 48) ++changed;
      ++count;
    }
  d.mean = sum / (3.0 * count);
  d.changedShare = static_cast<double>(changed) / count;
  return d;
}

bool Has(const std::vector<std::string>& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) != trace.end();
}

// Automation that goes from the start to the title: the logo's pages are skipped.
std::vector<std::string> ToTheTitle() {
  std::vector<std::string> lines = {"wait 1500"};
  for (int i = 0; i < 5; ++i) lines.insert(lines.end(), {"keydown 32", "wait 100", "keyup 32", "wait 800"});
  lines.push_back("wait 1000");
  return lines;
}

void Append(std::vector<std::string>& lines, std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more);
}

// The row of a slot on the screens' page, and a page's tab.
std::string RowClick(int row) { return "click 200 " + std::to_string(70 + 58 * row + 29); }
std::string RowMove(int row) { return "move 200 " + std::to_string(70 + 58 * row + 29); }

TEST(SaveAndLoad, Slot57ComesBackAfterARestartFromTheTitleAndTheScenarioGoesOn) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  const std::string folder = platform::EnginePath(game.Path()) + "\\";
  // Messages at once, and no questions: the runs take the same time on any machine.
  MOSysConfig settings;
  settings.Initialize();
  settings.SetDefaults();
  settings.SetFolder(folder);
  settings.Record().SetTextSpeed(1);
  ASSERT_TRUE(settings.SaveSystemData());
  testsupport::TempDir elsewhere;
  game.SetWorkingDirectory(elsewhere.Path());

  // First run: the three opening lines (each leaves an automatic save), the night scene,
  // then the save screen, page 6 (slots 50 to 59), row 7.
  const std::string before = game.File("before.png"), saved = game.File("saved.png");
  std::vector<std::string> first = e2e::ToThePlayScreen();
  Append(first, {"wait 4000", "key 13", "wait 1500", "key 13", "wait 1500", "key 13", "wait 4000", "shot " + before,
                 "wait 300", "key 83", "wait 1500", "move 800 100", "wait 200", "click 800 100", "wait 500",
                 RowMove(7), "wait 200", RowClick(7), "wait 1500", "move 1270 300", "wait 300", "shot " + saved,
                 "wait 300", "close"});
  e2e::EngineResult one = game.Run({}, first);
  EXPECT_EQ(one.exitCode, 0) << one.standardError;
  ASSERT_TRUE(Has(one.trace, "saved slot 57")) << one.standardError;
  EXPECT_TRUE(platform::FileExists(folder + "cg\\pSaveThumb057.png"));
  EXPECT_FALSE(platform::FileExists(platform::EnginePath(elsewhere.Path()) + "\\cg\\pSaveThumb057.png"));
  {
    MOSysSave save;
    save.SetFolder(folder);
    ASSERT_TRUE(save.LoadSaveData());
    for (int32_t slot : {100, 101, 102})
      EXPECT_EQ(save.SlotBytes(slot)[LiveRecord::kInUse], 1) << "automatic save " << slot;
    EXPECT_EQ(save.SlotBytes(103)[LiveRecord::kInUse], 0);
    for (const char* picture : {"cg\\pSaveThumb100.png", "cg\\pSaveThumb101.png", "cg\\pSaveThumb102.png"})
      EXPECT_TRUE(platform::FileExists(folder + picture)) << picture;
  }
  // The badge stands on row 7 of the save screen.
  Distance badge = Compare(before, saved, 102 + 58 * 7, 102 + 58 * 7 + 16);
  EXPECT_GT(badge.mean, 0.0);

  // Second run: title, load screen (it opens on the page of slot 57); the automatic saves'
  // page (the wheel from page 6 goes on to the next pages) first, then slot 57 from play.
  const std::string restored = game.File("restored.png"), next = game.File("next.png");
  std::vector<std::string> second = ToTheTitle();
  Append(second, {"move 250 97", "wait 100", "click 250 97", "wait 1500", "wheel -1", "wait 300", "wheel -1",
                  "wait 300", "wheel -1", "wait 300", "wheel -1", "wait 300", "wheel -1", "wait 500", RowMove(2),
                  "wait 200", RowClick(2), "wait 5000", "key 76", "wait 1500", RowMove(7), "wait 200", RowClick(7),
                  "wait 1000", "move 1270 300", "wait 3000", "shot " + restored, "wait 300",
                  // Saved again at once, to read back what the restored game holds.
                  "key 83", "wait 1500", RowMove(8), "wait 200", RowClick(8), "wait 1500", "key 27", "wait 2000",
                  "key 13", "wait 2500", "shot " + next, "wait 300", "close"});
  e2e::EngineResult two = game.Run({}, second);
  EXPECT_EQ(two.exitCode, 0) << two.standardError;
  EXPECT_TRUE(Has(two.trace, "restored slot 102")) << two.standardError;
  ASSERT_TRUE(Has(two.trace, "restored slot 57")) << two.standardError;
  ASSERT_TRUE(Has(two.trace, "saved slot 58")) << two.standardError;

  // The restored screen is the one saved; the save screen itself is not.
  Distance same = Compare(before, restored);
  EXPECT_LT(same.mean, 6.0);
  EXPECT_LT(same.changedShare, 0.03);
  Distance other = Compare(before, saved);
  EXPECT_GT(other.changedShare, 0.03) << "the comparison tells screens apart";
  // The next click wrote the next message.
  EXPECT_GT(Compare(restored, next, 540, 720).changedShare, 0.005);

  MOSysSave save;
  save.SetFolder(folder);
  ASSERT_TRUE(save.LoadSaveData());
  for (int32_t slot : {57, 58}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    LiveRecord record;
    std::copy_n(save.SlotBytes(slot), LiveRecord::kSize, record.Bytes().data());
    EXPECT_EQ(record.LocalFlag(20), 7);
    EXPECT_EQ(record.MusicNumber(), 1);
    EXPECT_EQ(record.Background(), "bgHillNight");
    EXPECT_FALSE(record.SlotName(0).empty());
    EXPECT_FALSE(record.SlotName(4).empty());
  }
}

}  // namespace
