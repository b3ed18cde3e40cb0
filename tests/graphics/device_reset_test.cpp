#include <gtest/gtest.h>

#include <string>

#include "graphics/MOGraSystem.h"
#include "graphics/fake_device.h"

namespace {

// A reset the device refuses leaves it lost: nothing is drawn and every frame tries the
// reset again (the movie is suspended around each try and resumed only after a good one).
TEST(DeviceReset, AFailedResetKeepsTheDeviceLostUntilAResetSucceeds) {
  MOGraSystem graphics;
  auto owned = std::make_unique<testsupport::FakeDevice>();
  testsupport::FakeDevice* device = owned.get();
  graphics.AdoptDevice(std::move(owned));
  std::string movie;
  graphics.SetMovieHooks([&] { movie += "s"; }, [&] { movie += "r"; });

  device->resetSucceeds = false;
  EXPECT_FALSE(graphics.ResetDevice());
  EXPECT_TRUE(graphics.IsDeviceLost());

  graphics.BeginFrame();  // the device is ready again, but the reset fails once more
  EXPECT_TRUE(graphics.IsDeviceLost());
  EXPECT_EQ(device->resets, 2);

  device->level = platform::CooperativeLevel::DeviceLost;
  graphics.BeginFrame();  // still lost: no reset is tried
  EXPECT_EQ(device->resets, 2);

  device->level = platform::CooperativeLevel::Ok;
  device->resetSucceeds = true;
  graphics.BeginFrame();
  EXPECT_FALSE(graphics.IsDeviceLost());
  EXPECT_EQ(device->resets, 3);
  EXPECT_EQ(movie, "ssr");
  EXPECT_TRUE(graphics.ResetDevice());
}

// The animated-character device hears of the loss on every frame that finds the device lost
// and before every reset.
TEST(DeviceReset, TheCharacterDeviceIsToldOfEveryLossAndReset) {
  class CountingEmoteDevice final : public emote::IEmoteDevice {
   public:
    explicit CountingEmoteDevice(int* told) : told_(told) {}
    emote::IEmotePlayer* LoadPlayer(const uint8_t*, size_t) override { return nullptr; }
    void OnDeviceLost() override { ++*told_; }

   private:
    int* told_;
  };
  MOGraSystem graphics;
  auto owned = std::make_unique<testsupport::FakeDevice>();
  testsupport::FakeDevice* device = owned.get();
  graphics.AdoptDevice(std::move(owned));
  ASSERT_NE(graphics.GetEmoteDevice(), nullptr);
  int told = 0;
  graphics.AdoptEmoteDevice(std::make_unique<CountingEmoteDevice>(&told));

  EXPECT_TRUE(graphics.ResetDevice());
  EXPECT_EQ(told, 1);
  graphics.BeginFrame();  // not lost: nothing to tell
  EXPECT_EQ(told, 1);

  device->resetSucceeds = false;
  EXPECT_FALSE(graphics.ResetDevice());
  EXPECT_EQ(told, 2);
  device->level = platform::CooperativeLevel::DeviceLost;
  graphics.BeginFrame();  // still lost
  EXPECT_EQ(told, 3);
  device->level = platform::CooperativeLevel::Ok;
  device->resetSucceeds = true;
  graphics.BeginFrame();  // told while lost, then again before the reset
  EXPECT_EQ(told, 5);
  EXPECT_FALSE(graphics.IsDeviceLost());
}

}  // namespace
