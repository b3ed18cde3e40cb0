// The demo game as ./play makes it: the game-making step in a fresh folder, then the game
// started there headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/GFilePack.h"
#include "base/GSecret.h"
#include "platform/files.h"
#include "platform/video.h"
#include "emote/MotionModel.h"
#include "e2e/engine_run.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG file's header (signature, then the IHDR chunk); none when the
// bytes are no PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& bytes) {
  // Only the first 8 bytes are compared, so the literal's closing null plays no part.
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The size test must come first, since it keeps the later reads in range. The 24 bytes are the
  // signature (0-7), the chunk length (8-11), the chunk type (12-15), the width (16-19) and the
  // height (20-23).
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto bigEndian = [&](size_t at) {
    uint32_t value = 0;
    // The cast to uint8_t stops a char of 0x80 or more from being sign-extended over the higher
    // bytes. The bytes 00 00 05 00 give 5 << 8 = 1280.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  return std::pair(bigEndian(16), bigEndian(20));
}

// Undoes the engine's cipher on a whole file. A failure gives an empty string, which callers
// notice without a separate flag: PngSize finds no PNG in it, and the definitions test asserts
// that it is not empty.
std::string Decipher(const std::string& bytes) {
  GSecret cipher;
  std::string plain(cipher.DecodedSize(static_cast<uint32_t>(bytes.size())), '\0');
  uint32_t length = 0;
  if (cipher.Decrypt(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                     reinterpret_cast<uint8_t*>(plain.data()), static_cast<uint32_t>(plain.size()), &length) != 0)
    return {};
  // The buffer was sized from DecodedSize before decrypting; the length Decrypt reports is the
  // real one, so any surplus is cut off here.
  plain.resize(length);
  return plain;
}

// The pictures the screens cut at fixed places, with the sheet sizes those places need.
struct ExpectedPicture {
  // The name is relative to cg/, and its extension matters: .gax makes the test decipher the bytes
  // before it reads the size.
  const char* file;
  uint32_t width, height;
};
// The list must be complete as well as correct, because its length enters the count of files in
// cg/. A picture added to the demo needs a row here.
const ExpectedPicture kPictures[] = {
    {"spMessageWindow.png", 1024, 512},  {"spMessageWindowButton.png", 512, 256}, {"spSelect.gax", 1024, 512},
    {"spMsgbox.gax", 1024, 1024},        {"spMsgboxBase.png", 1280, 720},         {"spCursorAnime.gax", 512, 64},
    {"spSkipAnime.png", 512, 128},       {"spAutoAnime.png", 512, 128},           {"bgHillDusk.png", 2048, 2048},
    {"pTrialMenu.gax", 1280, 720},       {"pTrialMenuButton.png", 1024, 512},     {"spLogo.png", 1280, 720},
    {"pWarn.png", 1280, 720},            {"pAttention.gax", 1280, 720},
    {"bgHillNight.png", 2048, 2048},     {"chMira.png", 400, 680},                {"chRen.gax", 400, 680},
    {"ciShootingStar.png", 640, 200},
    {"spBackLog.png", 1280, 720},        {"spBackLogButton.png", 512, 1024},
    {"spConfig.png", 1280, 720},         {"spConfigButton.gax", 1000, 922},        {"spconfigMessage.png", 1004, 888},
    {"spshortcutkey.png", 1280, 808},    {"spVolume.png", 1280, 720},             {"spVolumeButton.gax", 972, 956},
    {"pMap.png", 1280, 720},             {"pMAP_Button.png", 1024, 1024},
    {"spSave.png", 1280, 1024},          {"spSaveButton.png", 1024, 1024},        {"spLoad.png", 1280, 720},
    {"spLoadButton.png", 1024, 1024},    {"pSaveThumbDef.png", 640, 360},
};

// The motion files the demo makes of its parts: the logo screen's and two characters.
const char* const kMotionFiles[] = {"emote_lite_logo_d5.psb", "mira.psb", "ren.psb"};
// Ren's comes from the picture pack, the others lie in cg/.
constexpr const char kPackedMotionFile[] = "ren.psb";

// Collects the write times of everything in cg/, motion files and pack included, under bare file
// names. The stamp file lies outside cg/ and gets the key "stamp". Comparing two of these maps
// therefore shows added and lost files as well as rewritten ones.
std::map<std::string, fs::file_time_type> PictureTimes(const e2e::GameFolder& game) {
  std::map<std::string, fs::file_time_type> times;
  for (const auto& entry : fs::directory_iterator(game.File("cg"))) times[entry.path().filename()] = entry.last_write_time();
  times["stamp"] = fs::last_write_time(game.File("demo-pictures.stamp"));
  return times;
}

TEST(DemoGame, MadeLikePlayDoesItCompilesCleanlyAndRuns) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  EXPECT_TRUE(std::filesystem::exists(game.File("orvo_sce.dat")));
  EXPECT_FALSE(std::filesystem::exists(game.File("compile.log"))) << game.Read("compile.log");

  e2e::EngineResult result = game.Run({}, {"wait 1000", "click 640 600", "wait 500", "close"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  // An assertion rather than an expectation, since front() on an empty trace would be undefined.
  ASSERT_FALSE(result.trace.empty()) << result.standardError;
  EXPECT_EQ(result.trace.front(), "running");
  EXPECT_EQ(result.standardError, "");
}

TEST(DemoGame, PicturesHaveTheirSheetSizesAndEncipheredOnesDecipherToPng) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  for (const ExpectedPicture& picture : kPictures) {
    SCOPED_TRACE(picture.file);
    std::string bytes = game.Read(std::string("cg/") + picture.file);
    bool enciphered = fs::path(picture.file).extension() == ".gax";
    if (enciphered) {
      // Checked before deciphering: a plain PNG saved under a .gax name would otherwise go
      // unnoticed until Decipher mangled it.
      EXPECT_FALSE(PngSize(bytes).has_value()) << "a .gax picture is stored enciphered";
      bytes = Decipher(bytes);
    }
    auto size = PngSize(bytes);
    // This also catches a failed Decipher, and it has to stop the test because size is
    // dereferenced next.
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, picture.width);
    EXPECT_EQ(size->second, picture.height);
  }
  GFilePack pack;
  ASSERT_EQ(pack.OpenPack(platform::EnginePath(game.File("cg/psbpack.dat")).c_str()), 0);
  for (const char* name : kMotionFiles) {
    std::string bytes;
    if (std::string(name) == kPackedMotionFile) {
      GFileMem entry;
      ASSERT_EQ(pack.ReadByName(name, &entry), 0) << name;
      // The bytes are copied out because entry ends with this block, while the parser below needs
      // them in either branch.
      bytes.assign(reinterpret_cast<const char*>(entry.GetBuffer()), entry.GetMemSize());
    } else {
      bytes = game.Read(std::string("cg/") + name);
    }
    emote::MotionModel model;
    std::string error;
    EXPECT_TRUE(emote::ParseMotion(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &model, &error))
        << name << ": " << error;
  }
  // The 33 pictures and 3 motion files give 36. The directory holds two loose motion files and
  // psbpack.dat, which also makes 36, so a stray or missing file changes the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(game.File("cg")), fs::directory_iterator()),
            std::size(kPictures) + std::size(kMotionFiles))  // the pack in place of Ren's file
      << "every picture in cg/ is one the demo names";
  EXPECT_FALSE(fs::exists(game.File("compile.log"))) << game.Read("compile.log");
}

// One animation definition of the compiled definitions, as the engine keeps it: 512 bytes of
// name, 260 of picture name, origin, cell size, three times, repeat count, frame count, the
// frame list and the kind last.
struct AnimeRecord {
  // The picture name has no extension; the test tries .png first and then .gax.
  std::string picture;
  int32_t originX, originY, cellWidth, cellHeight, kind;
  std::vector<int32_t> frames;
};

// Finds a definition by searching the deciphered bytes for its name, then reads the fields at
// fixed offsets from there. The closing null in the search keeps a longer name that merely begins
// with this one from matching.
std::optional<AnimeRecord> FindAnime(const std::string& plain, const std::string& name) {
  constexpr size_t kSize = 2812;
  size_t at = plain.find(name + '\0');
  // The record has to fit before any field is read, and at least 4 bytes must precede the name for
  // the marker comparison. The marker is built with an explicit length because the literal
  // contains nulls.
  if (at < 4 || at + kSize > plain.size() || plain.compare(at - 4, 4, std::string("\x06\0\0\0", 4)) != 0)
    return std::nullopt;
  auto number = [&](size_t offset) {
    uint32_t value = 0;
    // These numbers are little-endian, the opposite of the PNG header: byte i is shifted up by 8 *
    // i, so 28 00 00 00 in hexadecimal gives 40.
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(plain[at + offset + i])) << (8 * i);
    return static_cast<int32_t>(value);
  };
  AnimeRecord record{plain.substr(at + 512, plain.find('\0', at + 512) - at - 512),
                     number(772), number(776), number(780), number(784), number(kSize - 4), {}};
  int32_t count = number(804);
  // The cap keeps a damaged count from running past the list: the last entry it can read lies at
  // 808 + 4 * 498 = 2800, before the kind at 2808.
  for (int32_t i = 0; i < count && i < 499; ++i) record.frames.push_back(number(808 + 4 * i));
  return record;
}

TEST(DemoGame, AnimationDefinitionsCutWholeCellsFromTheirSheets) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  std::string plain = Decipher(game.Read("orvo_define.dat"));
  ASSERT_FALSE(plain.empty());
  for (const char* name : {"CursorAnime", "SkipAnime", "AutoAnime", "MapTargetAnime"}) {
    SCOPED_TRACE(name);
    auto anime = FindAnime(plain, name);
    ASSERT_TRUE(anime.has_value());
    std::string file = game.File("cg/" + anime->picture + ".png");
    std::string bytes = fs::exists(file) ? game.Read("cg/" + anime->picture + ".png")
                                         : Decipher(game.Read("cg/" + anime->picture + ".gax"));
    auto size = PngSize(bytes);
    ASSERT_TRUE(size.has_value()) << anime->picture;
    EXPECT_EQ(anime->kind, 0) << "a grid sheet";
    // The cell width is a divisor below, so zero must stop the test here. An empty frame list
    // would let the loop pass without checking anything.
    ASSERT_GT(anime->cellWidth, 0);
    ASSERT_FALSE(anime->frames.empty());
    // The engine's grid rule: columns = sheet width / cell width, cells 2 pixels apart.
    int32_t columns = static_cast<int32_t>(size->first) / anime->cellWidth;
    for (int32_t frame : anime->frames) {
      // The column count ignores the 2-pixel gaps, but the positions include them. On a 512-pixel
      // sheet, 40-pixel cells give 12 columns, and frame 11 starts at 42 * 11 = 462 and ends at
      // 502, which fits. Cells of 32 pixels give 16 columns, and frame 15 would start at 510 and
      // overhang, which is what the next checks catch.
      int32_t x = (anime->cellWidth + 2) * (frame % columns) + anime->originX;
      int32_t y = (frame / columns) * (anime->cellHeight + 2) + anime->originY;
      EXPECT_LE(x + anime->cellWidth, static_cast<int32_t>(size->first)) << "frame " << frame;
      EXPECT_LE(y + anime->cellHeight, static_cast<int32_t>(size->second)) << "frame " << frame;
    }
  }
  // These lookups are dereferenced unchecked because the loop above has already asserted that each
  // of the names is found.
  EXPECT_EQ(FindAnime(plain, "CursorAnime")->cellWidth, 40) << "the cursor is shown 40 x 40";
  EXPECT_EQ(FindAnime(plain, "SkipAnime")->cellHeight, 36) << "the indicators are shown 126 x 36";
  EXPECT_EQ(FindAnime(plain, "MapTargetAnime")->cellWidth, 32) << "the map's marker is shown 32 x 28";
  EXPECT_EQ(FindAnime(plain, "MapTargetAnime")->cellHeight, 28);
}

TEST(DemoGame, ASecondMakeRewritesNoPictureAndAChangedRecipeRedrawsOnlyItsPicture) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  auto first = PictureTimes(game);
  ASSERT_TRUE(e2e::MakeDemo(game));
  // Equal maps mean that the second make wrote none of these files again, the stamp included.
  EXPECT_EQ(PictureTimes(game), first);
  EXPECT_FALSE(fs::exists(game.File("compile.log"))) << game.Read("compile.log");

  // A stamp that no longer matches (as after a change of that recipe), and a lost picture.
  std::string stamps = game.Read("demo-pictures.stamp");
  size_t line = stamps.find("spSelect ");
  ASSERT_NE(line, std::string::npos);
  // Flips the lowest bit of the last character on the spSelect line. The stamp then differs while
  // its length and the other lines stay as they were.
  stamps[stamps.find('\n', line) - 1] ^= 1;
  game.Write("demo-pictures.stamp", stamps);
  fs::remove(game.File("cg/spLogo.png"));
  std::string before = game.Read("cg/spSelect.gax");
  ASSERT_TRUE(e2e::MakeDemo(game));
  auto second = PictureTimes(game);
  for (const auto& [name, time] : first) {
    // The two pictures due for redrawing and the stamp file are left out; everything else must
    // keep its time. A file that vanished would get a default time from second[name] and fail the
    // comparison.
    if (name == "spSelect.gax" || name == "spLogo.png" || name == "stamp") continue;
    EXPECT_EQ(second[name], time) << name;
  }
  // The changed time proves that the picture was written again, which the equal bytes checked next
  // could not show.
  EXPECT_NE(second["spSelect.gax"], first["spSelect.gax"]) << "redrawn";
  EXPECT_EQ(game.Read("cg/spSelect.gax"), before) << "the same recipe gives the same bytes";
  EXPECT_TRUE(fs::exists(game.File("cg/spLogo.png")));
}

TEST(DemoGame, AStartWithoutACompiledScriptSaysWhyItEnds) {
  e2e::GameFolder game;
  std::filesystem::remove(game.File("orvo_sce.dat"));
  e2e::EngineResult result = game.Run({}, {});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardError.find("orvo_sce.dat is missing"), std::string::npos) << result.standardError;
  EXPECT_NE(result.standardError.find("miravell-compile"), std::string::npos) << result.standardError;

  // The file now exists but holds no compiled script, which separates the damaged message from the
  // missing one.
  game.Write("orvo_sce.dat", std::string(64, 'x'));
  result = game.Run({}, {});
  EXPECT_NE(result.standardError.find("orvo_sce.dat is damaged"), std::string::npos) << result.standardError;
}

// The demo's music, effects and ambient loop are eog files of its own synthesis, and its
// opening movie plays with sound; a second make keeps them.
TEST(DemoGame, SoundsAndTheOpeningMovieAreMade) {
  e2e::GameFolder game;
  // MakeDemo needs no e2e:: here, because the argument's type lies in that namespace and lookup
  // finds the function through it.
  ASSERT_TRUE(MakeDemo(game));
  std::map<std::string, fs::file_time_type> times;
  for (const char* name : {"bgm/01.eog", "bgm/02.eog", "voice/se_chime.eog", "voice/amb_rain.eog"}) {
    const std::string bytes = game.Read(name);
    ASSERT_GT(bytes.size(), 1000u) << name;
    EXPECT_EQ(bytes.substr(0, 3), "CRM") << name;
    // OggS is the mark that starts an Ogg page. It is searched for, not expected at a fixed place,
    // because the file begins with CRM.
    EXPECT_NE(bytes.find("OggS"), std::string::npos) << name;
    times[name] = fs::last_write_time(game.File(name));
  }
  ASSERT_TRUE(fs::exists(game.File("movie/op.mpg")));
  times["movie/op.mpg"] = fs::last_write_time(game.File("movie/op.mpg"));
  auto movie = platform::MoviePlayback::Open(platform::EnginePath(game.File("movie/op.mpg")), false, 0, nullptr);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->Width(), 1280);
  EXPECT_EQ(movie->Height(), 720);
  EXPECT_TRUE(movie->HasSound());
  // The playback is let go before the second make, so that the movie is not still open through it
  // while the demo is made again.
  movie.reset();
  ASSERT_TRUE(MakeDemo(game));
  for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(game.File(name)), time) << name;
}

}  // namespace
