// Pictures decoded on worker threads and taken by the load that asks for them.
#include "graphics/PictureReadAhead.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/PictureFile.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

// Writes one small picture, starts reading it ahead together with a missing one, and checks what
// Take hands out for each name. Take is called right after Start without any wait, so the result
// must not depend on how far the workers have got.
TEST(PictureReadAhead, ATakenPictureIsTheFilesAndOnlyStartedNamesAreTaken) {
  testsupport::TempDir dir;
  // A 3 x 2 picture with every byte different.
  platform::DecodedPicture written{3, 2, std::vector<uint8_t>(3 * 2 * 4)};
  // The 24 bytes run from 1 to 162 without wrapping, so swapped channels or rows would be noticed.
  for (size_t i = 0; i < written.pixels.size(); ++i) written.pixels[i] = static_cast<uint8_t>(i * 7 + 1);
  std::filesystem::create_directories(dir.File("cg"));
  ASSERT_TRUE(platform::SavePicturePng(dir.File("cg/bgRead.png"), 3, 2, written.pixels.data(), 3 * 4));
  const std::string folder = platform::EnginePath(dir.Path()) + "\\";

  PictureReadAhead ahead;
  // The repeated bgRead still yields a single picture: the second Take of it below fails.
  ahead.Start(folder, {"bgRead", "bgMissing", "bgRead"});
  platform::DecodedPicture picture;
  EXPECT_FALSE(ahead.Take("bgOther", &picture)) << "never started";
  ASSERT_TRUE(ahead.Take("BGREAD", &picture)) << "letter case ignored";
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, written.pixels);
  EXPECT_FALSE(ahead.Take("bgRead", &picture)) << "taken once";
  EXPECT_FALSE(ahead.Take("bgMissing", &picture)) << "a missing file reads as none";
}

}  // namespace
