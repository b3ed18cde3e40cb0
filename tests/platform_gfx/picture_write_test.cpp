#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "support/temp_dir.h"

using testsupport::TempDir;

// Save thumbnails are written whole through the file layer: a link planted at the name is
// replaced, and the file it pointed to keeps its bytes.
TEST(SavePicturePng, ReplacesALinkAtTheNameInsteadOfWritingThroughIt) {
  TempDir game, outside;
  std::string victim = outside.Write("victim.png", "untouched");
  std::filesystem::create_directory(game.File("cg"));
  std::filesystem::create_symlink(victim, game.File("cg/pSaveThumb001.png"));
  std::vector<uint8_t> pixels(4 * 4 * 4, 0x80);
  ASSERT_TRUE(platform::SavePicturePng(game.File("cg/pSaveThumb001.png"), 4, 4, pixels.data(), 16));
  EXPECT_EQ(TempDir::Read(victim), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(game.File("cg/pSaveThumb001.png")));
  platform::DecodedPicture picture;
  std::string bytes = TempDir::Read(game.File("cg/pSaveThumb001.png"));
  ASSERT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 64, &picture));
  EXPECT_EQ(picture.width, 4);
}
