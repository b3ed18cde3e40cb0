// The backgrounds read ahead at start-up: those a scenario shows before the reader's first turn.
#include <gtest/gtest.h>

#include "script/FirstPictures.h"
#include "script/compile_support.h"

namespace {

// Compiles the source, loads the image and asks for its first pictures. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::vector<std::string> FirstPictures(const std::string& source, size_t limit = 4) {
  auto c = scripttest::CompileUtf8(source);
  EXPECT_TRUE(c.ok) << source;
  script::ScriptImage image;
  EXPECT_TRUE(image.Load(c.image)) << source;
  return script::PicturesBeforeFirstMessage(image, limit);
}

TEST(FirstPictures, BackgroundsUpToTheFirstMessageJumpOrChoice) {
  using Names = std::vector<std::string>;
  // MusicPlay between the two pictures does not end the search, but the message does, so bgC is
  // left out.
  EXPECT_EQ(FirstPictures("CgFull bgA\r\nMusicPlay 1\r\nCgFull bgB\r\n@!「一」\r\nCgFull bgC\r\n"),
            (Names{"bgA", "bgB"}));
  EXPECT_EQ(FirstPictures("CgFull bgA\r\nGoto *there\r\nCgFull bgB\r\n*there\r\n@!「一」\r\n"), (Names{"bgA"}))
      << "where a jump leads is not followed";
  EXPECT_EQ(FirstPictures("@!「一」\r\nCgFull bgA\r\n"), Names{});
  // The limit of 2 ends the list before the message is reached.
  EXPECT_EQ(FirstPictures("CgFull bgA\r\nCgFull bgB\r\nCgFull bgC\r\n@!「一」\r\n", 2), (Names{"bgA", "bgB"}));
}

}  // namespace
