// Frames that change only part of the picture: which area is drawn again, and the pixels
// that drawing part of a frame leaves, on the read-back back buffer.
#include "platform/gfx/frame_damage.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform_gfx/device_fixture.h"

namespace {

using platform::FrameDamage;
using platform::HeldCommand;
using platform::TLVertex;
using testsupport::DeviceTest;

void Quad(TLVertex out[4], float x, float y, float w, float h, uint32_t color) {
  out[0] = {x - 0.5f, y - 0.5f, 0, 1, color, 0, 0};
  out[1] = {x - 0.5f + w, y - 0.5f, 0, 1, color, 1, 0};
  out[2] = {x - 0.5f + w, y - 0.5f + h, 0, 1, color, 1, 1};
  out[3] = {x - 0.5f, y - 0.5f + h, 0, 1, color, 0, 1};
}

HeldCommand QuadCommand(uint32_t texture, float x, float y, float w, float h, uint64_t states = 1) {
  HeldCommand c{HeldCommand::Kind::Quad};
  c.first = texture;
  c.states = states;
  Quad(c.quad, x, y, w, h, 0xFFFFFFFF);
  return c;
}

HeldCommand StateCommand(platform::RenderState state, uint32_t value) {
  HeldCommand c{HeldCommand::Kind::State};
  c.first = static_cast<uint32_t>(state);
  c.second = value;
  return c;
}

HeldCommand ClearCommand(uint32_t color) {
  HeldCommand c{HeldCommand::Kind::Clear};
  c.first = platform::CLEAR_TARGET;
  c.second = color;
  return c;
}

// The engine's shape of a waiting screen: a clear, a state, a background of texture 1, a
// window of texture 2 and a 40 x 40 cursor of texture 3 at (1140, 646); the quads in the
// states of hash 1.
std::vector<HeldCommand> Screen(float cursorX = 1140, uint32_t windowTexture = 2) {
  return {ClearCommand(0xFF000000), StateCommand(platform::RenderState::AlphaBlendEnable, 1),
          QuadCommand(1, 0, 0, 1280, 720), QuadCommand(windowTexture, 0, 540, 1280, 180),
          QuadCommand(3, cursorX, 646, 40, 40)};
}

TEST(FrameDamage, TheAreaToDrawAgainFollowsTheQuadsThatChanged) {
  using Kind = FrameDamage::Kind;
  struct Case {
    const char* what;
    std::vector<HeldCommand> next;
    std::vector<uint32_t> changedTextures;
    Kind kind;
    platform::Rect area;  // for Kind::Area
  };
  std::vector<HeldCommand> moreQuads = Screen();
  moreQuads.push_back(QuadCommand(4, 0, 0, 10, 10));
  // Two letters of texture 5 appear on the window, below the cursor; one goes again.
  std::vector<HeldCommand> letters = Screen();
  letters.insert(letters.begin() + 4, {QuadCommand(5, 200, 580, 20, 24), QuadCommand(5, 220, 580, 20, 24)});
  std::vector<HeldCommand> fewerQuads = Screen();
  fewerQuads.erase(fewerQuads.begin() + 3);
  std::vector<HeldCommand> clearWithQuad = Screen();
  clearWithQuad.insert(clearWithQuad.begin() + 4, {ClearCommand(0xFF000000), QuadCommand(5, 200, 580, 20, 24)});
  // The next frame starts in the states the shown one set, so it sets none itself.
  std::vector<HeldCommand> statesKept = Screen();
  statesKept.erase(statesKept.begin() + 1);
  std::vector<HeldCommand> windowInOtherStates = Screen();
  windowInOtherStates[3].states = 2;
  std::vector<HeldCommand> otherClear = Screen();
  otherClear[0].second = 0xFFFFFFFF;
  std::vector<HeldCommand> offScreen = Screen(), offScreenMoved = Screen();
  offScreen[4] = QuadCommand(3, 1400, 800, 40, 40);
  offScreenMoved[4] = QuadCommand(3, 1500, 800, 40, 40);
  const Case cases[] = {
      {"the same drawing", Screen(), {}, Kind::Unchanged, {}},
      {"a texture no quad draws changed", Screen(), {9}, Kind::Unchanged, {}},
      // Old and new place of the cursor, one pixel more on every side, in the picture.
      {"the cursor moved", Screen(1150), {}, Kind::Area, {1138, 644, 1191, 687}},
      {"the cursor's texture changed", Screen(), {3}, Kind::Area, {1138, 644, 1181, 687}},
      {"the window's quad draws another texture", Screen(1140, 7), {}, Kind::Area, {0, 538, 1280, 720}},
      {"a quad more at the end", moreQuads, {}, Kind::Area, {0, 0, 11, 11}},
      {"letters appear between the window and the cursor", letters, {}, Kind::Area, {198, 578, 241, 605}},
      {"the window goes", fewerQuads, {}, Kind::Area, {0, 538, 1280, 720}},
      {"a clear between", clearWithQuad, {}, Kind::Whole, {}},
      {"the same states without setting them", statesKept, {}, Kind::Unchanged, {}},
      {"the window drawn in other states", windowInOtherStates, {}, Kind::Area, {0, 538, 1280, 720}},
      {"the clear differs", otherClear, {}, Kind::Whole, {}},
  };
  for (const Case& c : cases) {
    FrameDamage damage = platform::FindFrameDamage(Screen(), c.next, c.changedTextures, 1280, 720);
    EXPECT_EQ(damage.kind, c.kind) << c.what;
    if (c.kind != Kind::Area || damage.kind != Kind::Area) continue;
    EXPECT_EQ(damage.area.left, c.area.left) << c.what;
    EXPECT_EQ(damage.area.top, c.area.top) << c.what;
    EXPECT_EQ(damage.area.right, c.area.right) << c.what;
    EXPECT_EQ(damage.area.bottom, c.area.bottom) << c.what;
  }
  // A quad that moves outside the picture leaves nothing to draw.
  EXPECT_EQ(platform::FindFrameDamage(offScreen, offScreenMoved, {}, 1280, 720).kind, Kind::Unchanged);
}

class PartFrames : public DeviceTest {
 protected:
  // A texture of one colour.
  std::unique_ptr<platform::Texture> Plain(uint32_t color) {
    auto texture = device_->CreateTexture(4, 4, 1, 0, platform::Pool::Managed);
    Fill(*texture, color);
    return texture;
  }
  static void Fill(platform::Texture& texture, uint32_t color) {
    platform::LockedRect locked;
    ASSERT_TRUE(texture.Lock(&locked));
    for (int i = 0; i < 16; ++i) std::memcpy(locked.bits + i * 4, &color, 4);
    texture.Unlock();
  }
  // A frame without a background: a half-transparent red band over nothing, and a cursor of
  // the texture on the band at x.
  void Frame(platform::Texture* cursor, float x) {
    using platform::RenderState;
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
    device_->SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
    device_->SetRenderState(RenderState::AlphaOp, platform::TOP_MODULATE);
    device_->Clear(platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    TLVertex quad[4];
    Quad(quad, 0, 100, 1280, 100, 0x80FF0000);
    device_->DrawQuad(nullptr, quad);
    Quad(quad, x, 120, 40, 40, 0xFFFFFFFF);
    device_->DrawQuad(cursor, quad);
    device_->EndScene();
    ASSERT_TRUE(device_->Present());
  }
  // The pixel shown in a single-buffered window (an off-screen surface keeps what it shows,
  // so the device shows a picture drawn in part only in part), as 0xAARRGGBB; 0 for a window that is
  // double-buffered, where what was shown is gone after the swap.
  static uint32_t ShownPixel(int x, int y) {
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLboolean doubleBuffered = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    uint32_t pixel = 0;
    if (!doubleBuffered) glReadPixels(x, 719 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixel;
  }
};

TEST_F(PartFrames, DrawingPartOfAFrameLeavesThePixelsOfTheWholeFrame) {
  auto cursor = Plain(0xFF00FF00);
  ASSERT_NE(cursor, nullptr);
  Frame(cursor.get(), 100);
  const uint32_t band = Pixel(ReadBack(), 1280, 600, 150);
  // Half red over black, whatever the back buffer held before the frame.
  EXPECT_EQ(band & 0xFFFFFFu, 0x800000u) << std::hex << band;
  EXPECT_EQ(Pixel(ReadBack(), 1280, 110, 130), 0xFF00FF00u);

  // The cursor moves: its old place shows the band as the whole frame draws it (not the band
  // blended once more over the earlier picture), its new place shows the cursor.
  for (float x : {300.0f, 500.0f, 300.0f}) {
    Frame(cursor.get(), x);
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(Pixel(pixels, 1280, x + 10, 130), 0xFF00FF00u) << x;
    EXPECT_EQ(Pixel(pixels, 1280, 110, 130), band) << x;
    EXPECT_EQ(Pixel(pixels, 1280, 600, 150), band) << x;
    EXPECT_EQ(Pixel(pixels, 1280, 0, 0), 0xFF000000u) << x;
    if (ShownPixel(0, 0) == 0) continue;  // nothing to read in a double-buffered window
    for (int shownX : {110, 310, 510})
      EXPECT_EQ(ShownPixel(shownX, 130) & 0xFFFFFFu, Pixel(pixels, 1280, shownX, 130) & 0xFFFFFFu)
          << x << " shown at " << shownX;  // the window keeps no alpha
  }

  // The same drawing with the cursor's pixels changed: the new pixels are drawn.
  Fill(*cursor, 0xFF0000FF);
  Frame(cursor.get(), 300);
  EXPECT_EQ(Pixel(ReadBack(), 1280, 310, 130), 0xFF0000FFu);
  EXPECT_EQ(Pixel(ReadBack(), 1280, 600, 150), band);
}

TEST_F(PartFrames, AfterUnpacedFramesTheWindowShowsTheLastPictureWhole) {
  auto cursor = Plain(0xFF00FF00);
  ASSERT_NE(cursor, nullptr);
  Frame(cursor.get(), 100);
  const uint32_t band = Pixel(ReadBack(), 1280, 600, 150);
  // Unpaced, a picture may stay in the back buffer unshown; the next one shown is whole, even
  // when it repeats the picture of the frame before.
  device_->SetPaced(false);
  for (float x : {300.0f, 500.0f, 700.0f}) Frame(cursor.get(), x);
  device_->SetPaced(true);
  Frame(cursor.get(), 700);
  std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(Pixel(pixels, 1280, 710, 130), 0xFF00FF00u);
  if (ShownPixel(0, 0) == 0) GTEST_SKIP() << "a double-buffered window: what it shows cannot be read";
  EXPECT_EQ(ShownPixel(710, 130) & 0xFFFFFFu, 0x00FF00u) << "the cursor where it is now";
  for (int x : {110, 310, 510})
    EXPECT_EQ(ShownPixel(x, 130) & 0xFFFFFFu, band & 0xFFFFFFu) << "the band where the cursor was, at " << x;
}

}  // namespace
