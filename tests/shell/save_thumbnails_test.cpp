/*
 * Checks how the screen a player leaves becomes the PNG of a save slot. A fake device supplies a
 * back buffer with known pixels; Capture keeps it as a texture, ParkForReset moves that texture
 * into a file, and Write makes the slot's picture from whichever of the two exists, or from the
 * current screen when neither does. Release gives up the capture and deletes the parked file. The
 * second fixture takes the same path through state changes, which make the calls on the global
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "shell/MOSysMain.h"
#include "shell/SaveThumbnails.h"
#include "stages/StageTable.h"
#include "support/temp_dir.h"

namespace {

using testsupport::FakeDevice;
using testsupport::TempDir;

class SaveThumbnailsTest : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    // Fetched after the base SetUp; the cast is unchecked, so the device behind g_graSystem has to
    // be a FakeDevice.
    device_ = static_cast<FakeDevice*>(g_graSystem.GetDevice());
    // Gives the game folder its cg subfolder, where the pictures go; Write fails when the folder
    // is not there.
    folder_.Write("cg/keep.txt", "x");
    thumbs_.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    thumbs_.SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
      // Kept as "caption: text" and converted from CP932, so a test can compare with a UTF-8
      // literal.
      messages_.push_back(caption + ": " + platform::Utf8FromCp932(text));
    });
  }
  void TearDown() override {
    // Released while the graphics globals of the base fixture still stand, since the capture lives
    // in a slot of g_textureControl.
    thumbs_.Release();
    LayerFixture::TearDown();
  }
  // A back buffer of four quarters that tell where they are (green top or bottom, red left or
  // right of the game screen's middle), blue the tone, with a see-through alpha.
  void PaintBackBuffer(int width, int height, uint8_t tone) {
    device_->backWidth = width;
    device_->backHeight = height;
    // The loop below only appends, so without the clear a second paint would leave the old pixels
    // in front. Bytes go in as blue, green, red, alpha: with tone 40 the pixel at (700, 100) is
    // {40, 10, 220, 7}.
    device_->backBuffer.clear();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        device_->backBuffer.insert(device_->backBuffer.end(),
                                   {tone, uint8_t(y < 360 ? 10 : 200), uint8_t(x < 640 ? 20 : 220), 7});
  }
  // The slot picture's pixels inside each quarter.
  static std::vector<std::vector<uint8_t>> Quarters(const platform::DecodedPicture& picture) {
    // The shrink from 1280 to 864 is by 0.675, so the middle lines at 640 and 360 land on 432 and
    // 243. The samples at 100 and 700, and at 100 and 400, keep well clear of them and of any
    // blending there.
    return {Pixel(picture, 100, 100), Pixel(picture, 700, 100), Pixel(picture, 100, 400), Pixel(picture, 700, 400)};
  }
  static std::vector<std::vector<uint8_t>> ExpectedQuarters(uint8_t tone) {
    // Same order as Quarters: top left, top right, bottom left, bottom right. Alpha is 255
    // although 7 was painted.
    return {{tone, 10, 20, 255}, {tone, 10, 220, 255}, {tone, 200, 20, 255}, {tone, 200, 220, 255}};
  }
  platform::DecodedPicture Decode(const std::string& name) const {
    std::string bytes = TempDir::Read(folder_.File("cg/" + name));
    platform::DecodedPicture picture;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 8192,
                                        &picture))
        << name;
    return picture;
  }
  static std::vector<uint8_t> Pixel(const platform::DecodedPicture& picture, int x, int y) {
    // Rows follow each other without padding, four bytes a pixel, and the position is not checked.
    // In an 864 x 486 picture (863, 485) starts at byte 1679612, the last four of 1679616.
    const uint8_t* p = picture.pixels.data() + (size_t(y) * picture.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  FakeDevice* device_ = nullptr;
  TempDir folder_;
  SaveThumbnails thumbs_;
  std::vector<std::string> messages_;
};

TEST_F(SaveThumbnailsTest, CapturedScreenIsWrittenOpaqueAtTheShownSizeInTheGameFoldersCg) {
  PaintBackBuffer(1280, 720, 40);
  thumbs_.Capture();
  ASSERT_TRUE(thumbs_.HasCapture());
  EXPECT_EQ(g_textureControl.Slot(0).name, "THUMB_TEX");
  // What is drawn after the capture (the save screen itself) is not the thumbnail.
  PaintBackBuffer(1280, 720, 200);
  ASSERT_TRUE(thumbs_.Write(57));
  platform::DecodedPicture picture = Decode("pSaveThumb057.png");
  ASSERT_EQ(picture.width, 864);
  ASSERT_EQ(picture.height, 486);
  EXPECT_EQ(Quarters(picture), ExpectedQuarters(40));
  // The outermost corners show that scaling brings in no foreign colour at the edges.
  EXPECT_EQ(Pixel(picture, 0, 0), (std::vector<uint8_t>{40, 10, 20, 255}));
  EXPECT_EQ(Pixel(picture, 863, 485), (std::vector<uint8_t>{40, 200, 220, 255}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SaveThumbnailsTest, ALargerBackBufferGivesItsTopLeftScreen) {
  PaintBackBuffer(1400, 800, 9);
  thumbs_.Capture();
  ASSERT_TRUE(thumbs_.Write(1));
  platform::DecodedPicture picture = Decode("pSaveThumb001.png");
  // The width stays 864, so the slot picture's size does not follow the back buffer's.
  EXPECT_EQ(picture.width, 864);
  EXPECT_EQ(Quarters(picture), ExpectedQuarters(9));
}

TEST_F(SaveThumbnailsTest, ParkedPictureSurvivesTheSwitchAndGoesWithTheRelease) {
  PaintBackBuffer(1280, 720, 60);
  thumbs_.Capture();
  // Parking empties the texture slot and leaves the picture only in the file.
  thumbs_.ParkForReset();
  EXPECT_FALSE(thumbs_.HasCapture());
  EXPECT_EQ(g_textureControl.Slot(0).texture, nullptr);
  ASSERT_TRUE(platform::FileExists(thumbs_.ParkedPath()));
  PaintBackBuffer(1280, 720, 120);  // the screen after the switch
  ASSERT_TRUE(thumbs_.Write(3));
  std::string parked = testsupport::TempDir::Read(folder_.File("cg/pSaveThumbChange.png"));
  EXPECT_EQ(testsupport::TempDir::Read(folder_.File("cg/pSaveThumb003.png")), parked) << "the parked picture itself";
  // Tone 60 is the screen before the switch. Row 600 lies beyond the 486 rows of a shrunk slot
  // picture, so this sample needs the parked picture at its larger size.
  EXPECT_EQ(Pixel(Decode("pSaveThumb003.png"), 700, 600), (std::vector<uint8_t>{60, 200, 220, 255}));
  thumbs_.Release();
  EXPECT_FALSE(platform::FileExists(thumbs_.ParkedPath()));
}

TEST_F(SaveThumbnailsTest, WithoutACaptureTheScreenAsItIsIsWritten) {
  PaintBackBuffer(1280, 720, 77);
  ASSERT_TRUE(thumbs_.Write(104));
  EXPECT_EQ(Quarters(Decode("pSaveThumb104.png")), ExpectedQuarters(77));
}

TEST_F(SaveThumbnailsTest, AMissingBackBufferIsReportedAndWritesNothing) {
  device_->backWidth = device_->backHeight = 0;
  device_->backBuffer.clear();
  thumbs_.Capture();
  EXPECT_FALSE(thumbs_.HasCapture());
  EXPECT_FALSE(thumbs_.Write(2));
  EXPECT_FALSE(platform::FileExists(thumbs_.SlotPath(2)));
  // One message from Capture and one from Write, which turns to the screen again because there is
  // no capture.
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "SYSTEM: バックバッファが取得できません");
}

TEST_F(SaveThumbnailsTest, AFolderThatCannotTakeTheFileFailsTheWrite) {
  SaveThumbnails elsewhere;
  // This folder is never created. The back buffer is good, so the file alone makes the write fail.
  elsewhere.SetGameFolder(platform::EnginePath(folder_.File("missing")) + "\\");
  PaintBackBuffer(1280, 720, 1);
  EXPECT_FALSE(elsewhere.Write(5));
}

TEST(AutoThumbnailSlot, IsTheSlotBeforeTheRingIndex) {
  struct Case {
    int32_t ring, slot;
  };
  // Ring indexes 1 to 9 give 99 plus the index, so 3 gives 102. Index 0 wraps round to 109, and
  // the values outside the ring end there too.
  const Case cases[] = {{0, 109}, {1, 100}, {3, 102}, {9, 108}, {-4, 109}, {10, 109}, {1000, 109}};
  for (const Case& c : cases) EXPECT_EQ(SaveThumbnails::AutoSlotBefore(c.ring), c.slot) << "ring " << c.ring;
}

TEST_F(SaveThumbnailsTest, TheAutomaticThumbnailIsWrittenOnceWhenAskedFor) {
  PaintBackBuffer(1280, 720, 33);
  // Nothing was asked for yet, so this flush must not write slot 103, the one before ring index 4.
  thumbs_.FlushAuto(4);
  EXPECT_FALSE(platform::FileExists(thumbs_.SlotPath(103)));
  thumbs_.RequestAuto();
  thumbs_.FlushAuto(4);
  // The flush takes the request back, so another one would write nothing until RequestAuto is
  // called again.
  EXPECT_FALSE(thumbs_.IsAutoRequested());
  EXPECT_EQ(Quarters(Decode("pSaveThumb103.png")), ExpectedQuarters(33));
}

}  // namespace

namespace {

// The state change keeps the screen the player leaves for the save or load screen.
class ThumbnailStateChange : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_textureControl.SetMessageBoxHook([](const std::string&, const std::string&, uint32_t) {});
    g_saveThumbnails.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    folder_.Write("cg/keep.txt", "x");
    sys.Initialize("", CreateStage);
    sys.SetState(kStatePlay);
  }
  void TearDown() override {
    // The global object outlasts the test. It is released while its folder is still set, because
    // the parked file to delete lies in there.
    g_saveThumbnails.Release();
    g_saveThumbnails.SetGameFolder("");
    g_textureControl.SetMessageBoxHook(nullptr);
    LayerFixture::TearDown();
  }
  testsupport::TempDir folder_;
  MOSysMain sys;
};

TEST_F(ThumbnailStateChange, CapturedOnEntryKeptBetweenTheTwoScreensReleasedElsewhere) {
  sys.RequestStateChange(kStateSave, kStatePlay, true);
  platform::Texture* captured = g_saveThumbnails.CapturedTexture();
  ASSERT_NE(captured, nullptr);
  sys.RequestStateChange(kStateLoad, kStateSave, true);
  // The same texture pointer means that going from save to load took no new capture, which would
  // have shown the save screen.
  EXPECT_EQ(g_saveThumbnails.CapturedTexture(), captured);
  ASSERT_TRUE(g_saveThumbnails.Write(8));
  g_saveThumbnails.ParkForReset();
  ASSERT_TRUE(platform::FileExists(g_saveThumbnails.ParkedPath()));
  sys.RequestStateChange(kStatePlay, kStateLoad, true);
  EXPECT_FALSE(g_saveThumbnails.HasCapture());
  // Parking had already given up the texture, so the file is what the return to play has to
  // remove; the slot's own picture stays.
  EXPECT_FALSE(platform::FileExists(g_saveThumbnails.ParkedPath()));
  EXPECT_TRUE(platform::FileExists(g_saveThumbnails.SlotPath(8)));
}

}  // namespace
