/*
 * Takes a settings object through its defaults, sound presets, font check and file, and looks at
 * the record it holds. That record is one block of bytes with fields at fixed offsets, so the
 * tests compare raw bytes as well as accessor results. Setters change the record in memory only;
 * SaveSystemData and LoadSystemData carry it to and from a file in the folder given by SetFolder,
 * which therefore has to be called first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

int32_t I32At(const SettingsRecord& r, size_t at) { return r.I32(at); }

// A settings object as the start-up makes it: at its defaults.
std::unique_ptr<MOSysConfig> FreshConfig() {
  auto config = std::make_unique<MOSysConfig>();
  config->Initialize();
  return config;
}

TEST(SettingsRecord, InitializeGivesTheStoredDefaultsByteForByte) {
  auto config = FreshConfig();
  const SettingsRecord& r = config->Record();
  struct Byte {
    size_t at;
    int value;
  };
  // Read by raw offset and not through accessors: if a field moved, its getter and setter would
  // move together and hide it, while files already saved would be misread.
  const Byte bytes[] = {{0, 0},     {1, 0},     {2, 0},     {3, 0},     {4, 0},   {5, 1},   {6, 1},   {16, 100},
                        {17, 70},   {18, 100},  {19, 80},   {20, 70},   {23, 70}, {24, 0},  {25, 100}, {34, 100},
                        {35, 0},    {116, 0},   {220, 100}, {221, 70},  {223, 80}, {229, 100}, {636, 255},
                        {640, 255}, {641, 0},   {643, 0},   {644, 255}, {648, 255}, {649, 0}, {651, 0},
                        {652, 255}, {655, 255}, {656, 204}, {657, 0},   {663, 0}};
  for (const Byte& b : bytes) EXPECT_EQ(r.U8(b.at), b.value) << "byte " << b.at;
  struct Word {
    size_t at;
    int32_t value;
  };
  // Offsets 65800 and 66996 are 299 words apart and both hold -1, while the word right after, at
  // 67000, holds 0. A run of -1 that is shifted or one word too long shows up here.
  const Word words[] = {{8, -1},     {12, -1},    {628, 30},   {632, 50},   {5684, 0},   {65264, 0},
                        {65268, 1},  {65272, 1},  {65276, 1},  {65280, 1},  {65792, 0},  {65796, 0},
                        {65800, -1}, {66996, -1}, {67000, 0}};
  for (const Word& w : words) EXPECT_EQ(I32At(r, w.at), w.value) << "int32 at " << w.at;
  EXPECT_EQ(r.FontFace(), testsupport::Sjis("ＭＳ ゴシック"));
  EXPECT_EQ(r.FontFace(), MOSysConfig::kDefaultFontFace);
}

TEST(SettingsRecord, SoundPresets) {
  struct Case {
    int32_t preset;
    int effects, ambient[4], characters;
  };
  // The columns are the preset, the effect volume, the four ambient groups and the one volume
  // shared by the ten characters.
  const Case cases[] = {{0, 80, {70, 70, 70, 70}, 100},
                        {1, 0, {80, 90, 0, 0}, 100},
                        {2, 60, {90, 70, 60, 60}, 100},
                        {3, 80, {80, 80, 80, 80}, 80}};
  for (const Case& c : cases) {
    auto config = FreshConfig();
    SettingsRecord& r = config->Record();
    // 5 is a value no preset gives, so the 100 and 70 expected below can only come from the
    // preset.
    r.SetMasterVolume(5);
    r.SetMusicVolume(5);
    config->ApplySoundPreset(c.preset);
    EXPECT_EQ(r.MasterVolume(), 100) << "preset " << c.preset;
    EXPECT_EQ(r.MusicVolume(), 70) << "preset " << c.preset;
    EXPECT_EQ(r.VoiceVolume(), 100) << "preset " << c.preset;
    EXPECT_EQ(r.EffectVolume(), c.effects) << "preset " << c.preset;
    for (int g = 0; g < 4; ++g) EXPECT_EQ(r.AmbientVolume(g), c.ambient[g]) << "preset " << c.preset << " group " << g;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r.CharacterVoiceVolume(k), c.characters) << "preset " << c.preset;
  }
  // 4 takes back the player's own copy with its voice-continues word; others do nothing.
  auto config = FreshConfig();
  SettingsRecord& r = config->Record();
  // 13 goes into the player's copy with StoreCustomSound; preset 3 then overwrites the live value
  // with 80.
  r.SetEffectVolume(13);
  r.StoreCustomSound();
  // Written straight into the copy, while the live word is set to 0 below. Only a restore from the
  // copy can bring the 1 back.
  r.SetI32(SettingsRecord::kCustomSoundBlock + 200, 1);  // the copy's voice-continues word
  config->ApplySoundPreset(3);
  r.SetVoiceContinues(0);
  // An unknown preset: the effect volume must still be the 80 of preset 3.
  config->ApplySoundPreset(9);
  EXPECT_EQ(r.EffectVolume(), 80);
  config->ApplySoundPreset(4);
  EXPECT_EQ(r.EffectVolume(), 13);
  // Preset 3 had lowered this to 80, so 100 shows that the character volumes come back from the
  // copy as well.
  EXPECT_EQ(r.CharacterVoiceVolume(0), 100);
  EXPECT_EQ(r.VoiceContinues(), 1);
}

TEST(SettingsRecord, SetDefaultsKeepsVolumesFlagsAndMarks) {
  auto config = FreshConfig();
  SettingsRecord& r = config->Record();
  r.SetMusicVolume(3);
  r.SetGlobalFlag(5, 2);
  r.SetGlobalFlag(6, 9);
  r.SetRead(42);
  r.SetPictureSeen(7, 1);
  r.SetTextSpeed(1);
  r.SetChosenMark(3, 1);
  r.SetLastSaveSlot(12);
  r.SetVoiceContinues(1);
  // Puts back only part of the record. Volumes, read marks, seen pictures, the last save slot and
  // the voice-continues word stay; the text speed and the chosen marks return to their defaults.
  config->SetDefaults();
  EXPECT_EQ(r.MusicVolume(), 3);
  // Global flags are not treated alike: flag 5 is cleared, while flag 6 keeps its 9.
  EXPECT_EQ(r.GlobalFlag(5), 0);
  EXPECT_EQ(r.GlobalFlag(6), 9);
  EXPECT_TRUE(r.Read(42));
  EXPECT_EQ(r.PictureSeen(7), 1);
  EXPECT_EQ(r.TextSpeed(), 30);
  EXPECT_EQ(r.ChosenMark(3), -1);
  EXPECT_EQ(r.LastSaveSlot(), 12);
  EXPECT_EQ(r.VoiceContinues(), 1);
}

TEST(SettingsRecord, FontFaceCheckAgainstTheInstalledFaces) {
  auto config = FreshConfig();
  SettingsRecord& r = config->Record();
  const std::vector<std::string> faces = {MOSysConfig::kDefaultFontFace, "IPAGothic", testsupport::Sjis("ＭＳ 明朝")};
  struct Case {
    std::string stored, after;
  };
  // The comparison ignores case, and a face that is found keeps the spelling it was stored with:
  // "ipagothic" matches "IPAGothic" and is not rewritten. A face that is not installed gives way
  // to the default.
  const Case cases[] = {{"ipagothic", "ipagothic"},
                        {testsupport::Sjis("ＭＳ 明朝"), testsupport::Sjis("ＭＳ 明朝")},
                        {"Comic Sans", MOSysConfig::kDefaultFontFace},
                        {"", MOSysConfig::kDefaultFontFace}};
  for (const Case& c : cases) {
    r.SetFontFace(c.stored);
    config->CheckFontFace(faces);
    EXPECT_EQ(r.FontFace(), c.after) << c.stored;
  }
}

TEST(SettingsRecord, FileRoundTripAndUnreadableFiles) {
  testsupport::TempDir dir;
  std::string folder = platform::EnginePath(dir.Path()) + "\\";
  auto saved = FreshConfig();
  saved->SetFolder(folder);
  // 999 and 49999 are the last valid indexes, so the round trip covers the far ends of both
  // tables.
  saved->Record().SetGlobalFlag(999, -7);
  saved->Record().SetRead(49999);
  saved->Record().SetU8(700, 0xAB);  // a byte without a meaning is kept
  ASSERT_TRUE(saved->SaveSystemData());
  EXPECT_EQ(testsupport::TempDir::Read(dir.File("orvo_system.dat")).size(), 67124u);

  auto loaded = FreshConfig();
  loaded->SetFolder(folder);
  ASSERT_TRUE(loaded->LoadSystemData());
  // Whole records are compared, so bytes without an accessor count too.
  EXPECT_EQ(loaded->Record().Bytes(), saved->Record().Bytes());

  // A longer image gives the record its start.
  std::vector<uint8_t> longer(70000, 7);
  auto fromLonger = FreshConfig();
  // Takes the bare record bytes, without the tag that a file needs: an image filled with 7 is
  // accepted.
  fromLonger->LoadSystemImage(longer.data(), longer.size());
  EXPECT_EQ(fromLonger->Record().U8(67103), 7);
  std::vector<uint8_t> shorter(3, 0);  // a shorter one only its own bytes
  // Bytes 0 to 2 become 0, and byte 3 keeps the 7 of the longer image.
  fromLonger->LoadSystemImage(shorter.data(), shorter.size());
  EXPECT_EQ(fromLonger->Record().U8(2), 0);
  EXPECT_EQ(fromLonger->Record().U8(3), 7);

  // Damaged files (wrong tag, cut header) and a missing one leave the record as it was.
  for (const std::string& bytes : {std::string("\x01\x02\x03\x04", 4) + std::string(100, 'x'), std::string(10, '\0')}) {
    // The first file has enough bytes but a wrong tag; the second is only 10 bytes long, too short
    // for the header.
    dir.Write("orvo_system.dat", bytes);
    auto config = FreshConfig();
    config->SetFolder(folder);
    EXPECT_FALSE(config->LoadSystemData());
    // Compared with a second fresh object, so a load that fails halfway and has already changed a
    // field is caught.
    EXPECT_EQ(config->Record().Bytes(), FreshConfig()->Record().Bytes());
  }
  auto missing = FreshConfig();
  missing->SetFolder(folder + "nothing\\");
  EXPECT_FALSE(missing->LoadSystemData());
  // Saving does not create the folder.
  EXPECT_FALSE(missing->SaveSystemData()) << "a folder that does not exist cannot take the file";
}

TEST(SettingsRecord, IndexedFieldsOutsideTheirCountAreNeitherReadNorWritten) {
  auto config = FreshConfig();
  SettingsRecord& r = config->Record();
  // A copy, since auto drops a reference; otherwise the record would be compared with itself.
  auto before = r.Bytes();
  // 1000, 200, 50000 and 300 are each one past the last index. An unchecked write would land in a
  // neighbouring field, which only the comparison of all bytes notices.
  r.SetGlobalFlag(1000, 5);
  r.SetGlobalFlag(-1, 5);
  r.SetVideoSeen(200, 1);
  r.SetMovieSeen(200, 1);
  r.SetRead(50000);
  r.SetChosenMark(300, 1);
  EXPECT_EQ(r.Bytes(), before);
  // Reading outside the table gives 0 or false and not the bytes next to it.
  EXPECT_EQ(r.GlobalFlag(1000), 0);
  EXPECT_FALSE(r.Read(-1));
}

}  // namespace
