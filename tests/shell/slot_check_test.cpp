// A save slot read back from the file must pass every check before the game is torn down to
// restore it: a table of records each with one field damaged or hostile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "base/GSecret.h"
#include "core/SceneRecords.h"
#include "platform/files.h"
#include "shell/MOSysSave.h"
#include "shell/SlotCheck.h"
#include "support/temp_dir.h"

namespace {

// The records of the little script the checks are run against start at these offsets.
bool IsRecordStart(int64_t offset) { return offset == 8 || offset == 40 || offset == 96; }

// A slot as a played game leaves it: a background, two characters, music, an animation, a
// movie, an ambient loop and one subroutine level.
LiveRecord GoodSlot() {
  // The starting point of every damaged case. It must pass all checks itself, or a case could be
  // refused for something other than its own damage.
  LiveRecord r;
  r.SetInUse(true);
  r.SetStatusText("caption");
  // 40 and the return offset 96 are both offsets that IsRecordStart accepts.
  r.SetResumeA(40);
  r.SetStackDepth(1);
  r.SetReturnOffset(0, 96);
  r.SetMusicNumber(3);
  r.SetBackground("bg_room");
  r.SetBackgroundTarget(-20, 10);
  r.SetSlotName(0, "chara_a");
  // A backslash inside a name is allowed as long as the path stays below the game's folders.
  r.SetSlotName(1, "chara\\b.psb");
  r.SetAnchor(0, 320, 0);
  r.SetEmoteScale(1, 1000);
  r.SetEmoteFlag(1, 1);
  for (int32_t s = 0; s < LiveRecord::kSlots; ++s) {
    // -1 stands for no variable set and is the lowest value accepted; the case with -2 is refused.
    // The loop covers slots without a character too.
    for (int32_t k = 0; k < LiveRecord::kEmoteSetCount; ++k) r.SetEmoteSet(s, k, -1);
    r.SetWaitPoseInterval(s, 2000);
    r.SetStand(s, 640.0, 720.0);
  }
  r.SetAnimeName(2, "rain");
  r.SetAnimeArea(2, 0, 0, 1280, 720);
  // An absolute path passes here, unlike in the other names, because only the part after the last
  // separator is used.
  r.SetMovieName("C:\\games\\movie\\op.mpg");
  r.SetMovieLoop(1);
  r.SetAmbientName(4, "se\\wind");
  return r;
}

// One way to spoil a good slot. damage changes the record in place, and reason has to match the
// beginning of the text CheckSlotRecord returns, so the table depends on that wording.
struct HostileCase {
  const char* what;
  std::function<void(LiveRecord&)> damage;
  const char* reason;  // the start of the reason given
};

// The position in this table is also the slot number in the save file of the last test. A case
// should damage a single field, so that the reason given is clearly its own. The cases without an
// end fill the whole field with a letter, leaving no zero byte in it.
const HostileCase kHostileCases[] = {
    {"empty slot", [](LiveRecord& r) { r.SetInUse(false); }, "slot not in use"},
    {"caption without end",
     [](LiveRecord& r) { std::memset(r.Bytes().data() + LiveRecord::kStatusText, 'a', LiveRecord::kStatusTextSize); },
     "caption not terminated"},
    {"background without end",
     [](LiveRecord& r) { std::memset(r.Bytes().data() + LiveRecord::kBackground, 'b', LiveRecord::kNameSize); },
     "background not terminated"},
    {"ambient name without end",
     [](LiveRecord& r) {
       // Ambient loops are numbered from 1 in the setter and in the reason, while the table in the
       // record starts at 0. Entry 20 is therefore reported as ambient 21.
       std::memset(r.Bytes().data() + LiveRecord::kAmbientNames + 20 * LiveRecord::kNameSize, 'c',
                   LiveRecord::kNameSize);
     },
     "ambient 21 not terminated"},
    {"background by absolute path", [](LiveRecord& r) { r.SetBackground("/etc/passwd"); }, "background outside"},
    {"background up the tree", [](LiveRecord& r) { r.SetBackground("..\\..\\secret"); }, "background outside"},
    {"character on a drive", [](LiveRecord& r) { r.SetSlotName(3, "C:\\windows\\x.png"); }, "character 3 outside"},
    {"animation up the tree", [](LiveRecord& r) { r.SetAnimeName(9, "a/../../b"); }, "animation 9 outside"},
    {"ambient by absolute path", [](LiveRecord& r) { r.SetAmbientName(1, "\\\\server\\share"); }, "ambient 1 outside"},
    {"movie path ends in a folder", [](LiveRecord& r) { r.SetMovieName("movie\\"); }, "movie without"},
    {"movie up the tree", [](LiveRecord& r) { r.SetMovieName("movie\\.."); }, "movie outside"},
    {"stack deeper than its table", [](LiveRecord& r) { r.SetStackDepth(11); }, "subroutine depth"},
    {"return offset inside a record", [](LiveRecord& r) { r.SetReturnOffset(0, 97); }, "return offset 0"},
    {"position inside a record", [](LiveRecord& r) { r.SetResumeA(41); }, "script position"},
    {"position past the script", [](LiveRecord& r) { r.SetResumeA(0), r.SetResumeB(1 << 30); }, "script position"},
    {"music beyond the tracks", [](LiveRecord& r) { r.SetMusicNumber(200); }, "music"},
    {"background far away", [](LiveRecord& r) { r.SetBackgroundTarget(INT32_MIN, 0); }, "background x"},
    {"anchor far away", [](LiveRecord& r) { r.SetAnchor(9, 0, INT32_MAX); }, "anchor y 9"},
    {"E-mote scale negative", [](LiveRecord& r) { r.SetEmoteScale(2, -5); }, "E-mote scale 2"},
    {"E-mote flag not a flag", [](LiveRecord& r) { r.SetEmoteFlag(0, 7); }, "E-mote flag 0"},
    {"variable set below none", [](LiveRecord& r) { r.SetEmoteSet(4, 29, -2); }, "variable set 4"},
    {"wait pose interval negative", [](LiveRecord& r) { r.SetWaitPoseInterval(1, -1); }, "wait-pose interval 1"},
    {"standing point not a number",
     [](LiveRecord& r) { r.SetStand(2, std::numeric_limits<double>::quiet_NaN(), 0); }, "standing point x 2"},
    {"animation wider than a picture", [](LiveRecord& r) { r.SetAnimeArea(0, 0, 0, 100000, 10); }, "animation width 0"},
    {"movie loop not a flag", [](LiveRecord& r) { r.SetMovieLoop(2); }, "movie loop"},
    {"movie layer mode unknown", [](LiveRecord& r) { r.SetMovieLayerMode(-3); }, "movie layer mode"},
    {"screen move infinite",
     [](LiveRecord& r) { r.SetScreenMove(true, std::numeric_limits<double>::infinity(), 0, 0, 0); }, "screen move x"},
    {"shake with a negative interval",
     [](LiveRecord& r) {
       // The record hands out the shake as raw bytes, so the values are set in a TransitionParam
       // and stored from there.
       TransitionParam shake;
       shake.kind = 71;
       shake.interval = -4;
       shake.Store(r.ShakeRecord());
     },
     "shake interval"},
};

// An empty reason means that the slot may be restored.
TEST(SlotCheck, APlayedGamesSlotPasses) { EXPECT_EQ(CheckSlotRecord(GoodSlot(), IsRecordStart), ""); }

TEST(SlotCheck, EachDamagedOrHostileFieldRefusesTheSlot) {
  for (const HostileCase& c : kHostileCases) {
    // A new copy for each case, so that damage does not add up.
    LiveRecord r = GoodSlot();
    c.damage(r);
    std::string why = CheckSlotRecord(r, IsRecordStart);
    // rfind with position 0 looks only at the start of the text, so this is a test for a prefix.
    // An empty reason, meaning the slot passed, gives npos and fails here.
    EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": gave \"" << why << "\"";
  }
}

TEST(SlotCheck, TheMovieIsTakenByItsFileName) {
  struct Case {
    const char* saved;
    const char* file;
  };
  // Slash, backslash and the colon of a drive all end the folder part: "Q:op.mpg" gives "op.mpg".
  // A path that ends in a separator gives an empty name, which the slot check refuses as a movie
  // without a file name.
  const Case cases[] = {{"C:\\games\\movie\\op.mpg", "op.mpg"}, {"op.mpg", "op.mpg"}, {"Q:op.mpg", "op.mpg"},
                        {"a/b\\c.mpg", "c.mpg"}, {"movie\\", ""}};
  for (const Case& c : cases) EXPECT_EQ(MovieFileName(c.saved), c.file) << c.saved;
}

// Written to the save file, each hostile slot is refused on reading and the live record,
// the game running, stays as it was.
TEST(SlotCheck, RefusedSlotsLeaveTheLiveRecordUntouched) {
  testsupport::TempDir dir;
  MOSysSave save;
  save.SetFolder(platform::EnginePath(dir.Path()) + "\\");
  // Slots that are not filled below stay zero. The image must have room for one slot more than the
  // table has cases.
  std::vector<uint8_t> image(MOSysSave::kFileImageSize, 0);
  const size_t count = std::size(kHostileCases);
  for (size_t i = 0; i < count; ++i) {
    LiveRecord r = GoodSlot();
    kHostileCases[i].damage(r);
    std::memcpy(image.data() + i * LiveRecord::kSize, r.Bytes().data(), LiveRecord::kSize);
  }
  LiveRecord good = GoodSlot();
  // The good slot goes right behind the hostile ones, at index count.
  std::memcpy(image.data() + count * LiveRecord::kSize, good.Bytes().data(), LiveRecord::kSize);
  // Loading the image does not check the records in it. They are written out first, because
  // ReadSlotForRestore is to find them in the file.
  ASSERT_TRUE(save.LoadSaveImage(image.data(), image.size()));
  ASSERT_TRUE(save.WriteSaveData());

  // Makes the live record differ from the saved slots, so that overwriting it with one of them
  // would be noticed.
  save.Live().SetLocalFlag(12, 34);
  save.Live().SetBackground("running");
  const LiveRecord before = save.Live();
  for (size_t i = 0; i < count; ++i) {
    LiveRecord read;
    std::string why;
    // The result goes to read and the reason to why. Both are new in each round, so a reason
    // cannot be left over from the case before.
    EXPECT_FALSE(save.ReadSlotForRestore(static_cast<int32_t>(i), IsRecordStart, &read, &why)) << kHostileCases[i].what;
    EXPECT_FALSE(why.empty()) << kHostileCases[i].what;
    EXPECT_EQ(save.Live().Bytes(), before.Bytes()) << kHostileCases[i].what;
  }
  LiveRecord read;
  std::string why;
  ASSERT_TRUE(save.ReadSlotForRestore(static_cast<int32_t>(count), IsRecordStart, &read, &why)) << why;
  EXPECT_EQ(read.Background(), "bg_room");
  // Even a slot that passes is only handed over in read; the live record is not replaced by this
  // call.
  EXPECT_EQ(save.Live().Bytes(), before.Bytes());
  // A number outside the file is refused with a reason of its own, before any record is looked at.
  EXPECT_FALSE(save.ReadSlotForRestore(500, IsRecordStart, &read, &why));
  EXPECT_EQ(why, "no such slot");
}

}  // namespace
