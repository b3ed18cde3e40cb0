// The movie player on movies made here with the ffmpeg program: known colour bars (red,
// green, blue, white for half a second each at 30 frames a second) and a 1 kHz tone, as an
// MPEG-1 system stream. Pictures are checked on the read-back back buffer after the layers
// are drawn; the tone in the mixer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform_gfx/device_fixture.h"
#include "sound/GDShow.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t kBarColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// Makes the bars movie; an empty path when ffmpeg is missing or fails.
std::string MakeBars(const testsupport::TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i sine=frequency=1000:sample_rate=44100:duration=2 -filter_complex "
      "\"color=red:s=320x240:r=30:d=0.5[a];color=lime:s=320x240:r=30:d=0.5[b];color=blue:s=320x240:r=30:d=0.5[c];"
      "color=white:s=320x240:r=30:d=0.5[d];[a][b][c][d]concat=n=4:v=1:a=0[v]\" -map \"[v]\" -map 0:a "
      "-c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -f mpeg '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 ? path : std::string();
}

uint32_t Distance(uint32_t a, uint32_t b) {
  uint32_t d = 0;
  for (int shift = 0; shift < 24; shift += 8) d = std::max<uint32_t>(d, uint32_t(std::abs(int((a >> shift) & 255) - int((b >> shift) & 255))));
  return d;
}

// The bar a colour is (within the rounding of the colour conversion), or -1.
int BarOf(uint32_t colour) {
  for (int k = 0; k < 4; ++k)
    if (Distance(colour, kBarColours[k]) <= 24) return k;
  return -1;
}

class Movie : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_graSystem.AdoptDevice(std::move(device_));
    g_graSystem.SetDefaultStates();
    g_graSystem.SetFrameTicks(1);
    g_layerControl.Reset();
    show_.SetTargets(g_graSystem.GetDevice(), &g_layerControl);
    bars_ = MakeBars(dir_, "bars.mpg");
    if (bars_.empty()) GTEST_SKIP() << "the ffmpeg program could not make the test movie";
  }
  void TearDown() override {
    show_.Stop(0);
    platform::soundMixer.Close();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
    DeviceTest::TearDown();
  }
  std::string Engine(const std::string& hostPath) { return platform::EnginePath(hostPath); }
  // One frame of the main loop: the movie's poll, then the layers drawn and read back; the
  // bar at the centre of the screen.
  int FrameBar() {
    show_.Poll();
    g_graSystem.BeginFrame();
    platform::GraphicsDevice* device = g_graSystem.GetDevice();
    device->Clear(platform::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    g_layerControl.DrawFrame();
    device->EndScene();
    int w = 0, h = 0;
    auto pixels = device->ReadBackBuffer(&w, &h);
    return BarOf(Pixel(pixels, w, 640, 360));
  }
  static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  testsupport::TempDir dir_;
  std::string bars_;
  GDShow show_;
};

TEST_F(Movie, BarsReachTheMovieLayerInOrder) {
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 0));
  ASSERT_NE(g_layerControl.GetLayer(502), nullptr);
  EXPECT_EQ(g_layerControl.GetLayer(502)->texture, show_.Texture());
  EXPECT_EQ(g_layerControl.GetLayer(502)->srcWidth, 320u);
  std::vector<int> seen;
  for (int frame = 0; frame < 400 && show_.IsPlaying(); ++frame) {
    int bar = FrameBar();
    if (bar >= 0 && (seen.empty() || seen.back() != bar)) seen.push_back(bar);
    Sleep(10);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "every bar, in order";
  EXPECT_FALSE(show_.IsPlaying()) << "the end of the file stopped the player";
  EXPECT_EQ(show_.Poll(), 0);
  EXPECT_EQ(g_layerControl.GetLayer(502)->inUse, 0) << "the movie layer went with it";
}

TEST_F(Movie, TheToneReachesTheMixer) {
  ASSERT_TRUE(platform::soundMixer.Open(platform::PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual));
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 0));
  ASSERT_TRUE(show_.Playback()->HasSound());
  std::vector<int16_t> heard;
  for (int frame = 0; frame < 60; ++frame) {
    show_.Poll();
    std::vector<uint8_t> out(735 * 4);  // one 60 Hz frame of output
    platform::soundMixer.Mix(out.data(), uint32_t(out.size()));
    for (size_t i = 0; i < out.size(); i += 4) heard.push_back(int16_t(uint16_t(out[i] | out[i + 1] << 8)));
    Sleep(16);
  }
  // A 1 kHz tone crosses zero 2000 times a second: count sign changes over the loud part.
  size_t first = 0;
  while (first < heard.size() && std::abs(heard[first]) < 2000) ++first;
  ASSERT_LT(first + 22050, heard.size()) << "the tone was heard";
  int crossings = 0;
  for (size_t i = first + 1; i < first + 22050; ++i) crossings += (heard[i - 1] < 0) != (heard[i] < 0);
  EXPECT_NEAR(crossings, 1000, 20);
}

// A frame held up for longer than the sound written ahead (loading a picture, say) lets the
// sound output play on past it, in silence; the movie's sound and pictures then go on.
TEST_F(Movie, AHeldUpFrameDoesNotStopTheMovie) {
  ASSERT_TRUE(platform::soundMixer.Open(platform::PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual));
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 0));
  auto mix = [](size_t frames) {
    std::vector<uint8_t> out(frames * 4);
    platform::soundMixer.Mix(out.data(), uint32_t(out.size()));
    int loudest = 0;
    for (size_t i = 0; i < out.size(); i += 4) loudest = std::max(loudest, std::abs(int(int16_t(uint16_t(out[i] | out[i + 1] << 8)))));
    return loudest;
  };
  // Past the ring's first second, so that it holds sound played before.
  for (int frame = 0; frame < 75; ++frame) {
    show_.Poll();
    mix(735);
    Sleep(16);
  }
  mix(44100 / 2);  // half a second played with no frame run: the sound written ahead, then
  EXPECT_LT(mix(44100 / 10), 100) << "silence, not the sound of a second ago";
  int loudestAfter = 0, frames = 0;
  for (; frames < 400 && show_.Poll() == 1; ++frames) {
    loudestAfter = std::max(loudestAfter, mix(735));
    Sleep(16);
  }
  EXPECT_LT(frames, 400) << "the movie reached its end";
  EXPECT_GT(loudestAfter, 2000) << "the tone went on";
}

TEST_F(Movie, ALoopRestartsWithoutRebuilding) {
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 1));
  platform::MoviePlayback* playback = show_.Playback();
  std::vector<int> seen;
  for (int frame = 0; frame < 600 && playback->Loops() < 1; ++frame) {
    int bar = FrameBar();
    if (bar >= 0 && (seen.empty() || seen.back() != bar)) seen.push_back(bar);
    Sleep(10);
  }
  ASSERT_GE(playback->Loops(), 1);
  for (int frame = 0; frame < 200 && (seen.size() < 5); ++frame) {
    int bar = FrameBar();
    if (bar >= 0 && seen.back() != bar) seen.push_back(bar);
    Sleep(10);
  }
  EXPECT_TRUE(show_.IsPlaying());
  EXPECT_EQ(show_.Playback(), playback) << "the same player";
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(Movie, StopKeepingThePositionResumesNearIt) {
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 0));
  int bar = -1;
  for (int frame = 0; frame < 300 && bar != 2; ++frame) {
    bar = FrameBar();
    Sleep(10);
  }
  ASSERT_EQ(bar, 2) << "the blue bar, 1 to 1.5 s in";
  show_.Stop(1);
  EXPECT_FALSE(show_.IsPlaying());
  EXPECT_GE(show_.GetSavedPosition(), 1000);
  EXPECT_LT(show_.GetSavedPosition(), 1500);
  ASSERT_TRUE(show_.Play(show_.GetFileName().c_str(), 0));
  int first = -1;
  for (int frame = 0; frame < 100 && first < 0; ++frame) {
    first = FrameBar();
    Sleep(5);
  }
  EXPECT_EQ(first, 2) << "resumed in the blue bar";
  show_.Stop(0);
  EXPECT_EQ(show_.GetSavedPosition(), 0);
  EXPECT_TRUE(show_.GetFileName().empty());
}

// A picture is written once: right after it is taken nothing more is due, so the player's
// texture is neither locked nor sent to the device again until the next picture's time.
TEST_F(Movie, APictureIsWrittenOnlyWhenANewOneIsDue) {
  ASSERT_TRUE(show_.Play(Engine(bars_).c_str(), 0));
  platform::MoviePlayback* playback = show_.Playback();
  const int width = playback->Width(), height = playback->Height();
  std::vector<uint8_t> picture(size_t(width) * size_t(height) * 4, 0x11);
  bool written = false;
  for (int frame = 0; frame < 100 && !written; ++frame) {
    written = playback->Present(picture.data(), width * 4);
    if (!written) Sleep(5);
  }
  ASSERT_TRUE(written) << "the first picture came";
  EXPECT_EQ(BarOf(Pixel(picture, width, width / 2, height / 2)), 0) << "the red bar, as B, G, R, A";
  std::fill(picture.begin(), picture.end(), uint8_t(0x11));
  const bool due = playback->PictureDue();
  const bool writtenAgain = playback->Present(picture.data(), width * 4);
  // The second picture is due 25 ms on (half a display frame before its time, 33 ms); a
  // machine that stalled that long has nothing to show.
  if (playback->PositionMs() >= 25) GTEST_SKIP() << "the clock reached the second picture";
  EXPECT_FALSE(due) << "the first picture was taken";
  EXPECT_FALSE(writtenAgain);
  EXPECT_EQ(picture, std::vector<uint8_t>(picture.size(), 0x11)) << "nothing written";
}

// A picture written in bands of rows (as the player sends it to its texture) is the picture
// written whole, whatever the bands: on a test card whose colours change down the picture,
// so that a band taking its colour rows from the wrong place shows.
// 4:2:0 pictures are converted a band at a time, other layouts whole and then copied out:
// both give the same picture however the bands fall.
TEST_F(Movie, BandsOfRowsGiveTheWholePicture) {
  for (const char* layout : {"-c:v mpeg1video", "-c:v mpeg2video -pix_fmt yuv422p"}) {
    SCOPED_TRACE(layout);
    const std::string card = dir_.File("card.mpg");
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=s=320x240:r=30:d=0.3 " + std::string(layout) +
                                " -q:v 2 -f mpeg '" + card + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the ffmpeg program could not make the test card";
    auto playback = platform::MoviePlayback::Open(Engine(card), false, 0, nullptr);
    ASSERT_NE(playback, nullptr);
    bool taken = false;
    for (int frame = 0; frame < 100 && !taken; ++frame) {
      taken = playback->TakePicture();
      if (!taken) Sleep(5);
    }
    ASSERT_TRUE(taken);
    const int width = playback->Width(), height = playback->Height();
    const int pitch = width * 4 + 12;  // rows with a gap after them, as a texture may have
    std::vector<uint8_t> whole(size_t(pitch) * size_t(height), 0);
    playback->WritePictureRows(0, height, whole.data(), pitch);
    EXPECT_NE(whole, std::vector<uint8_t>(whole.size(), 0)) << "the picture was written";
    for (const int band : {2, 16, 50, 238}) {
      SCOPED_TRACE(band);
      std::vector<uint8_t> banded(whole.size(), 0);
      for (int top = 0; top < height; top += band)
        playback->WritePictureRows(top, std::min(height, top + band), banded.data() + ptrdiff_t(top) * pitch, pitch);
      EXPECT_EQ(banded, whole);
    }
  }
}

TEST_F(Movie, MissingAndDamagedFilesFailAtOnce) {
  std::string bytes = testsupport::TempDir::Read(bars_);
  ASSERT_GT(bytes.size(), 4096u);
  struct Case {
    const char* name;
    std::string contents;
  };
  std::string flipped = bytes;
  for (size_t i = 0; i < 2048; ++i) flipped[i] = char(flipped[i] ^ 0x5A);
  const Case cases[] = {
      {"empty.mpg", ""},
      {"header.mpg", bytes.substr(0, 12)},
      {"text.mpg", "this is not a movie at all, only words"},
      {"flipped.mpg", flipped.substr(0, 4096)},
  };
  EXPECT_FALSE(show_.Play(Engine(dir_.File("missing.mpg")).c_str(), 0));
  EXPECT_EQ(show_.Poll(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.Write(c.name, c.contents);
    EXPECT_FALSE(show_.Play(Engine(path).c_str(), 0));
    EXPECT_FALSE(show_.IsPlaying());
    EXPECT_EQ(show_.Poll(), 0) << "the movie wait ends at once";
  }
}

// A file cut short plays what it holds and ends; it never plays forever.
TEST_F(Movie, ATruncatedFileEnds) {
  std::string bytes = testsupport::TempDir::Read(bars_);
  const std::string path = dir_.Write("cut.mpg", bytes.substr(0, bytes.size() / 2));
  if (!show_.Play(Engine(path).c_str(), 0)) return;  // refused at once is also an end
  int frames = 0;
  while (show_.Poll() == 1 && frames < 400) {
    ++frames;
    Sleep(10);
  }
  EXPECT_LT(frames, 400);
}

TEST(MovieVolume, OnlyLevelsOfTheScaleAreTaken) {
  GDShow show;
  EXPECT_FALSE(show.SetVolume(1));
  EXPECT_FALSE(show.SetVolume(-10001));
  EXPECT_TRUE(show.SetVolume(-2000));
  EXPECT_TRUE(show.SetVolume(0));
}

}  // namespace
