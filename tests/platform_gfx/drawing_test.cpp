// Quads, textures and targets of the device, checked on the read-back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "platform_gfx/device_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::TLVertex;
using testsupport::DeviceTest;

// A quad as the engine places it: top-left at x - 0.5, y - 0.5.
void Quad(TLVertex out[4], float x, float y, float w, float h, uint32_t color, float u0 = 0, float v0 = 0,
          float u1 = 1, float v1 = 1) {
  out[0] = {x - 0.5f, y - 0.5f, 0, 1, color, u0, v0};
  out[1] = {x - 0.5f + w, y - 0.5f, 0, 1, color, u1, v0};
  out[2] = {x - 0.5f + w, y - 0.5f + h, 0, 1, color, u1, v1};
  out[3] = {x - 0.5f, y - 0.5f + h, 0, 1, color, u0, v1};
}

// One scene: the back buffer cleared to 0xFF204060 and the texture drawn once into the
// rectangle in opaque white.
void DrawAlone(platform::GraphicsDevice& device, platform::Texture* texture, float x, float y, float w, float h) {
  ASSERT_TRUE(device.BeginScene());
  device.Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF204060, 1.0f, 0);
  TLVertex quad[4];
  Quad(quad, x, y, w, h, 0xFFFFFFFF);
  device.DrawQuad(texture, quad);
  device.EndScene();
}

// The states the engine's device runs with (alpha test GREATER 0, blending, modulation).
void EngineStates(platform::GraphicsDevice& device) {
  using platform::RenderState;
  device.SetRenderState(RenderState::AlphaTestEnable, 1);
  device.SetRenderState(RenderState::AlphaFunc, platform::CMP_GREATER);
  device.SetRenderState(RenderState::AlphaRef, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
  device.SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
  device.SetRenderState(RenderState::AlphaOp, platform::TOP_MODULATE);
  device.SetRenderState(RenderState::MagFilter, platform::FILTER_LINEAR);
  device.SetRenderState(RenderState::MinFilter, platform::FILTER_LINEAR);
}

// A managed texture whose texel (x, y) is 0xFF000000 | x << 16 | y << 8 | (x + y), with one
// transparent texel at (1, 1).
std::unique_ptr<platform::Texture> Pattern(platform::GraphicsDevice& device, int w, int h, uint32_t usage = 0) {
  auto texture = device.CreateTexture(w, h, 1, usage, platform::Pool::Managed);
  platform::LockedRect locked;
  if (!texture || !texture->Lock(&locked)) return nullptr;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = locked.bits + y * locked.pitch + x * 4;
      p[0] = static_cast<uint8_t>(x + y);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x);
      p[3] = (x == 1 && y == 1) ? 0 : 255;
    }
  texture->Unlock();
  return texture;
}

TEST_F(DeviceTest, PictureDrawnOneToOneIsTexelExactAndTransparentTexelsLeaveTheTarget) {
  EngineStates(*device_);
  auto texture = Pattern(*device_, 7, 5);
  ASSERT_NE(texture, nullptr);
  DrawAlone(*device_, texture.get(), 100, 50, 7, 5);
  std::vector<uint8_t> pixels = ReadBack();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      uint32_t expected = (x == 1 && y == 1) ? 0xFF204060u
                                             : 0xFF000000u | static_cast<uint32_t>(x) << 16 |
                                                   static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x + y);
      EXPECT_EQ(Pixel(pixels, 1280, 100 + x, 50 + y), expected) << "texel " << x << "," << y;
    }
  EXPECT_EQ(Pixel(pixels, 1280, 99, 50), 0xFF204060u);
  EXPECT_EQ(Pixel(pixels, 1280, 107, 54), 0xFF204060u);
  EXPECT_EQ(Pixel(pixels, 1280, 100, 55), 0xFF204060u);
}

TEST_F(DeviceTest, QuadsOfOneTextureAndStateShareOneDrawCallInOrder) {
  EngineStates(*device_);
  auto a = Pattern(*device_, 4, 4);
  auto b = Pattern(*device_, 4, 4);
  ASSERT_TRUE(a && b);
  device_->BeginScene();
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  uint64_t before = device_->DrawCallCount();
  TLVertex quad[4];
  // Plain colour quads overlapping in order: the later one must stay on top.
  Quad(quad, 0, 0, 20, 20, 0xFFFF0000);
  device_->DrawQuad(nullptr, quad);
  Quad(quad, 10, 0, 20, 20, 0xFF00FF00);
  device_->DrawQuad(nullptr, quad);
  for (int i = 0; i < 100; ++i) {
    Quad(quad, 40.0f + i, 0, 4, 4, 0xFFFFFFFF);
    device_->DrawQuad(a.get(), quad);
  }
  Quad(quad, 0, 30, 4, 4, 0xFFFFFFFF);
  device_->DrawQuad(b.get(), quad);
  device_->EndScene();
  EXPECT_EQ(device_->DrawCallCount() - before, 3u);
  std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(Pixel(pixels, 1280, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pixels, 1280, 15, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(pixels, 1280, 2, 30), 0xFF020002u);  // texel (2, 0) of b
}

// A quad with four transparent vertices (a layer faded out) is left out only where the alpha
// test refuses all its pixels; where the test passes alpha 0, or the alpha is the texture's,
// it reaches the driver.
TEST_F(DeviceTest, TransparentQuadsAreLeftOutOnlyWhereTheAlphaTestRefusesThem) {
  using platform::RenderState;
  EngineStates(*device_);
  auto texture = Pattern(*device_, 4, 4);
  ASSERT_NE(texture, nullptr);
  constexpr uint32_t kDiffuse = 3, kTexture = 2;
  struct Case {
    uint32_t alphaOp, func, ref;
    bool draws;
  };
  const Case cases[] = {
      {platform::TOP_MODULATE, platform::CMP_GREATER, 0, false},
      {kDiffuse, platform::CMP_NOTEQUAL, 0, false},
      {platform::TOP_MODULATE, platform::CMP_EQUAL, 1, false},
      {platform::TOP_MODULATE, platform::CMP_GREATEREQUAL, 9, false},
      {platform::TOP_MODULATE, platform::CMP_LESSEQUAL, 0, true},
      {platform::TOP_MODULATE, platform::CMP_EQUAL, 0, true},
      {kDiffuse, platform::CMP_LESS, 1, true},
      {kTexture, platform::CMP_GREATER, 0, true},
  };
  for (const Case& c : cases) {
    device_->SetRenderState(RenderState::AlphaOp, c.alphaOp);
    device_->SetRenderState(RenderState::AlphaFunc, c.func);
    device_->SetRenderState(RenderState::AlphaRef, c.ref);
    ASSERT_TRUE(device_->BeginScene());
    device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
    uint64_t before = device_->DrawCallCount();
    TLVertex quad[4];
    Quad(quad, 0, 0, 4, 4, 0x00FFFFFF);
    device_->DrawQuad(texture.get(), quad);
    device_->EndScene();
    EXPECT_EQ(device_->DrawCallCount() - before, c.draws ? 1u : 0u) << "op " << c.alphaOp << " func " << c.func;
    // Only the texture's own alpha lets the texel show.
    EXPECT_EQ(Pixel(ReadBack(), 1280, 2, 2), c.alphaOp == kTexture ? 0xFF020204u : 0xFF204060u);
  }
}

// The black under every screen: a plain opaque quad at depth 0 over the whole back buffer is
// made a clear, and leaves the depth the quad would (a quad behind it stays hidden). Quads
// that differ from a clear in any way are drawn.
TEST_F(DeviceTest, AnOpaquePlainQuadOverTheWholeTargetIsAClearWithTheQuadsDepth) {
  using platform::RenderState;
  EngineStates(*device_);
  device_->SetRenderState(RenderState::ZEnable, 1);
  device_->SetRenderState(RenderState::ZWriteEnable, 1);
  device_->SetRenderState(RenderState::CullMode, platform::CULL_NONE);
  auto texture = Pattern(*device_, 4, 4);
  ASSERT_NE(texture, nullptr);
  struct Case {
    const char* what;
    float x, z;
    uint32_t colour;
    bool textured, stencil, additive, clears;
  };
  const Case cases[] = {
      {"opaque black", 0, 0, 0xFF000000, false, false, false, true},
      {"opaque blue, additive", 0, 0, 0xFF0000FF, false, false, true, false},
      {"half transparent", 0, 0, 0x80000000, false, false, false, false},
      {"a pixel short", 1, 0, 0xFF000000, false, false, false, false},
      {"behind", 0, 0.5f, 0xFF000000, false, false, false, false},
      {"textured", 0, 0, 0xFF000000, true, false, false, false},
      {"stencil on", 0, 0, 0xFF000000, false, true, false, false},
  };
  for (const Case& c : cases) {
    device_->SetRenderState(RenderState::StencilEnable, c.stencil ? 1 : 0);
    device_->SetRenderState(RenderState::DestBlend, c.additive ? platform::BLEND_ONE : platform::BLEND_INVSRCALPHA);
    ASSERT_TRUE(device_->BeginScene());
    device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF204060, 1.0f, 0);
    uint64_t before = device_->DrawCallCount();
    TLVertex quad[4];
    Quad(quad, c.x, 0, 1280, 720, c.colour);
    for (TLVertex& v : quad) v.z = c.z;
    device_->DrawQuad(c.textured ? texture.get() : nullptr, quad);
    device_->EndScene();
    EXPECT_EQ(device_->DrawCallCount() - before, c.clears ? 0u : 1u) << c.what;
  }
  // The clear's depth: a quad at depth 0 still shows over it, one further back does not.
  device_->SetRenderState(RenderState::StencilEnable, 0);
  device_->SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
  ASSERT_TRUE(device_->BeginScene());
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
  TLVertex quad[4];
  Quad(quad, -10, -10, 1300, 740, 0xFF000000);
  device_->DrawQuad(nullptr, quad);
  Quad(quad, 10, 10, 4, 4, 0xFF00FF00);
  device_->DrawQuad(nullptr, quad);
  Quad(quad, 20, 10, 4, 4, 0xFFFF0000);
  for (TLVertex& v : quad) v.z = 0.5f;
  device_->DrawQuad(nullptr, quad);
  device_->EndScene();
  std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(Pixel(pixels, 1280, 0, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 1280, 1279, 719), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 1280, 12, 12), 0xFF00FF00u);
  EXPECT_EQ(Pixel(pixels, 1280, 22, 12), 0xFF000000u);
}

TEST_F(DeviceTest, QuadsOfATextureReleasedBeforeTheyReachTheDriverStillDrawIt) {
  EngineStates(*device_);
  auto texture = Pattern(*device_, 4, 4);
  device_->BeginScene();
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  TLVertex quad[4];
  Quad(quad, 0, 0, 4, 4, 0xFFFFFFFF);
  device_->DrawQuad(texture.get(), quad);
  texture.reset();
  device_->EndScene();
  EXPECT_EQ(Pixel(ReadBack(), 1280, 3, 2), 0xFF030205u);
}

TEST_F(DeviceTest, HalfTransparentRedOverWhiteBlendsBySourceAlpha) {
  EngineStates(*device_);
  device_->BeginScene();
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
  TLVertex quad[4];
  Quad(quad, 0, 0, 8, 8, 0x80FF0000);
  device_->DrawQuad(nullptr, quad);
  std::vector<uint8_t> pixels = ReadBack();
  uint32_t p = Pixel(pixels, 1280, 4, 4);
  EXPECT_EQ((p >> 16) & 0xFF, 255u);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 1);
}

TEST_F(DeviceTest, RenderTargetsDrawReadBackAndStretchToTheBackBuffer) {
  EngineStates(*device_);
  auto target = device_->CreateTexture(64, 32, 1, platform::USAGE_RENDERTARGET, platform::Pool::Default);
  auto copy = device_->CreateTexture(64, 32, 1, 0, platform::Pool::SystemMem);
  ASSERT_TRUE(target && copy);
  platform::LockedRect locked;
  EXPECT_FALSE(target->Lock(&locked)) << "default-pool textures live on the device only";
  device_->BeginScene();
  ASSERT_TRUE(device_->SetRenderTarget(target.get()));
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF0000FF, 1.0f, 0);
  TLVertex quad[4];
  Quad(quad, 0, 0, 10, 3, 0xFFFFFF00);  // the top rows of the target
  device_->DrawQuad(nullptr, quad);
  ASSERT_TRUE(device_->GetRenderTargetData(target.get(), copy.get()));
  ASSERT_TRUE(copy->Lock(&locked));
  auto at = [&](int x, int y) {
    const uint8_t* p = locked.bits + y * locked.pitch + x * 4;
    return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
  };
  EXPECT_EQ(at(0, 0), 0xFFFFFF00u);
  EXPECT_EQ(at(9, 2), 0xFFFFFF00u);
  EXPECT_EQ(at(10, 0), 0xFF0000FFu);
  EXPECT_EQ(at(0, 3), 0xFF0000FFu);
  copy->Unlock();
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::SaveTexturePng(dir.File("target.png"), copy.get()));
  EXPECT_FALSE(platform::SaveTexturePng(dir.File("no.png"), target.get())) << "device memory only";
  std::string png = testsupport::TempDir::Read(dir.File("target.png"));
  platform::DecodedPicture saved;
  ASSERT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 8192, &saved));
  EXPECT_EQ(saved.width, 64);
  EXPECT_EQ(std::vector<uint8_t>(saved.pixels.begin(), saved.pixels.begin() + 4),
            (std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(device_->SetRenderTarget(nullptr));
  device_->Clear(platform::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
  platform::Rect from{0, 0, 10, 3}, to{100, 200, 120, 206};
  ASSERT_TRUE(device_->StretchRect(target.get(), &from, nullptr, &to, false));
  std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(Pixel(pixels, 1280, 100, 200), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(pixels, 1280, 119, 205), 0xFFFFFF00u);
  EXPECT_EQ(Pixel(pixels, 1280, 120, 205), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 1280, 100, 206), 0xFF000000u);
}

// Managed textures, plain and dynamic (drawn from the memory their lock gives).
TEST_F(DeviceTest, AManagedTextureLockedAgainHoldsItsPixelsAndANewOneIsClear) {
  for (const uint32_t usage : {0u, platform::USAGE_DYNAMIC}) {
    SCOPED_TRACE(usage);
    EngineStates(*device_);
    // Large enough for its copy to be mapped on its own; locked once, then again twice.
    constexpr int kSide = 512;
    auto texture = Pattern(*device_, kSide, kSide, usage);
    ASSERT_NE(texture, nullptr);
    platform::LockedRect locked;
    for (int again = 0; again < 2; ++again) {
      ASSERT_TRUE(texture->LockRows(&locked, 10, 11)) << again;
      const uint8_t* p = locked.bits + 300 * locked.pitch + 200 * 4;
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                (std::vector<int>{(200 + 300) & 255, 300 & 255, 200, 255}))
          << again;
      uint8_t* row = locked.bits + 10 * locked.pitch;
      for (int x = 0; x < kSide; ++x) {
        row[x * 4] = static_cast<uint8_t>(again * 100);
        row[x * 4 + 1] = row[x * 4 + 2] = 0;
        row[x * 4 + 3] = 255;
      }
      texture->Unlock();
    }
    auto fresh = device_->CreateTexture(kSide, kSide, 1, usage, platform::Pool::Managed);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(device_->BeginScene());
    device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF204060, 1.0f, 0);
    TLVertex quad[4];
    Quad(quad, 0, 0, kSide, kSide, 0xFFFFFFFF);
    device_->DrawQuad(texture.get(), quad);
    Quad(quad, 600, 0, kSide, kSide, 0xFFFFFFFF);
    device_->DrawQuad(fresh.get(), quad);
    device_->EndScene();
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(Pixel(pixels, 1280, 50, 10), 0xFF000064u) << "the row written last";
    EXPECT_EQ(Pixel(pixels, 1280, 200, 300), 0xFFC82CF4u) << "the pattern kept";
    EXPECT_EQ(Pixel(pixels, 1280, 700, 100), 0xFF204060u) << "a new texture is transparent";
  }
}

// A dynamic texture is sampled in the shader from its buffer: it must look as the same
// pixels in a plain texture look, drawn 1:1, enlarged, wrapped and filtered either way.
TEST_F(DeviceTest, ADynamicTextureDrawsAsAPlainOneWithTheSamePixels) {
  EngineStates(*device_);
  auto plain = Pattern(*device_, 7, 5);
  auto dynamic = Pattern(*device_, 7, 5, platform::USAGE_DYNAMIC);
  ASSERT_TRUE(plain && dynamic);
  struct Case {
    const char* name;
    uint32_t filter;
    float x, w, h, u1, v1;
  };
  const Case cases[] = {
      {"1:1", platform::FILTER_LINEAR, 100, 7, 5, 1, 1},
      {"1:1, half a pixel across", platform::FILTER_LINEAR, 100.5f, 7, 5, 1, 1},
      {"enlarged, linear", platform::FILTER_LINEAR, 100, 33, 19, 1, 1},
      {"enlarged, point", platform::FILTER_POINT, 100, 33, 19, 1, 1},
      {"wrapped twice, linear", platform::FILTER_LINEAR, 100, 31, 23, 2, 2},
      {"wrapped twice, point", platform::FILTER_POINT, 100, 31, 23, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_->SetRenderState(platform::RenderState::MagFilter, c.filter);
    std::vector<uint8_t> drawn[2];
    for (int which = 0; which < 2; ++which) {
      ASSERT_TRUE(device_->BeginScene());
      device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
      TLVertex quad[4];
      Quad(quad, c.x, 50, c.w, c.h, 0xFFFFFFFF, 0, 0, c.u1, c.v1);
      device_->DrawQuad(which == 0 ? plain.get() : dynamic.get(), quad);
      device_->EndScene();
      drawn[which] = ReadBack();
    }
    // Filtering weights differ in their last bits between the driver and the shader.
    const bool oneToOne = c.x == 100 && c.w == 7;
    const int tolerance = c.filter == platform::FILTER_LINEAR && !oneToOne ? 2 : 0;
    // The texels' own colours (the transparent one shows the background).
    std::set<uint32_t> texels{0xFF204060u};
    for (uint32_t y = 0; y < 5; ++y)
      for (uint32_t x = 0; x < 7; ++x) texels.insert(0xFF000000u | x << 16 | y << 8 | (x + y));
    int differing = 0, blended = 0;
    for (int y = 50; y < 50 + static_cast<int>(c.h); ++y)
      for (int x = 99; x <= 101 + static_cast<int>(c.w); ++x) {
        blended += texels.count(Pixel(drawn[0], 1280, x, y)) == 0 ? 1 : 0;
        for (int channel = 0; channel < 4; ++channel) {
          const size_t at = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(channel);
          if (std::abs(int(drawn[0][at]) - int(drawn[1][at])) > tolerance) ++differing;
        }
      }
    EXPECT_EQ(differing, 0);
    // Filtered, the picture shows blends of its texels; sampled 1:1 or by point, only texels.
    const bool filtered = c.filter == platform::FILTER_LINEAR && !oneToOne;
    EXPECT_EQ(blended > 0, filtered) << blended << " pixels of blended colours";
  }
}

// Written after it was made, or made with them: the same pixels on screen and in a later lock.
TEST_F(DeviceTest, PixelsWrittenWholeFromWiderRowsReachTheScreenAndALaterLock) {
  EngineStates(*device_);
  // 3 x 2 texels from rows of 5 texels: the two extra texels of each row are not the picture.
  std::vector<uint32_t> rows(5 * 2, 0xFFFF0000u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rows[static_cast<size_t>(y * 5 + x)] = 0xFF000000u | static_cast<uint32_t>(y * 3 + x + 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(rows.data());
  for (const bool madeWithThem : {false, true}) {
    SCOPED_TRACE(madeWithThem ? "made with its pixels" : "written after");
    std::unique_ptr<platform::Texture> texture;
    if (madeWithThem) {
      texture = device_->CreatePictureTexture(3, 2, bytes, 5 * 4);
    } else {
      texture = device_->CreateTexture(3, 2, 1, 0, platform::Pool::Managed);
      ASSERT_NE(texture, nullptr);
      ASSERT_TRUE(texture->WritePixels(bytes, 5 * 4));
    }
    ASSERT_NE(texture, nullptr);
    DrawAlone(*device_, texture.get(), 10, 20, 3, 2);
    std::vector<uint8_t> pixels = ReadBack();
    platform::LockedRect locked;
    ASSERT_TRUE(texture->Lock(&locked));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const uint32_t expected = 0xFF000000u | static_cast<uint32_t>(y * 3 + x + 1);
        EXPECT_EQ(Pixel(pixels, 1280, 10 + x, 20 + y), expected) << x << "," << y;
        uint32_t kept = 0;
        std::memcpy(&kept, locked.bits + y * locked.pitch + x * 4, 4);
        EXPECT_EQ(kept, expected) << "locked " << x << "," << y;
      }
    texture->Unlock();
  }
  EXPECT_EQ(device_->CreatePictureTexture(3, 2, bytes, 2 * 4), nullptr) << "rows shorter than the picture";
}

TEST_F(DeviceTest, TextureCreationFollowsPoolsAndLevels) {
  struct Case {
    int w, h, levels;
    uint32_t usage;
    platform::Pool pool;
    bool made;
    int levelsMade;
  } cases[] = {
      {64, 16, 0, 0, platform::Pool::SystemMem, true, 7},
      {300, 200, 1, 0, platform::Pool::Managed, true, 1},  // sides need not be powers of two
      {8, 8, 1, platform::USAGE_RENDERTARGET, platform::Pool::Managed, false, 0},
      {0, 8, 1, 0, platform::Pool::Managed, false, 0},
      {1 << 20, 8, 1, 0, platform::Pool::Managed, false, 0},
  };
  for (const Case& c : cases) {
    auto texture = device_->CreateTexture(c.w, c.h, c.levels, c.usage, c.pool);
    ASSERT_EQ(texture != nullptr, c.made) << c.w << "x" << c.h;
    if (texture) {
      EXPECT_EQ(texture->Levels(), c.levelsMade) << c.w << "x" << c.h;
    }
  }
}

TEST(PictureFiles, SavedPngDecodesToTheSamePixelsAndDamagedOrHugeOnesAreRefused) {
  testsupport::TempDir dir;
  std::vector<uint8_t> pixels(3 * 2 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 11);
  ASSERT_TRUE(platform::SavePicturePng(dir.File("p.png"), 3, 2, pixels.data(), 12));
  std::string bytes = testsupport::TempDir::Read(dir.File("p.png"));
  platform::DecodedPicture picture;
  ASSERT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 8192, &picture));
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, pixels);

  EXPECT_FALSE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() / 2, 8192,
                                       &picture));
  EXPECT_FALSE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2, &picture));
  std::vector<uint8_t> wide(9000 * 4);
  ASSERT_TRUE(platform::SavePicturePng(dir.File("wide.png"), 9000, 1, wide.data(), 9000 * 4));
  std::string wideBytes = testsupport::TempDir::Read(dir.File("wide.png"));
  EXPECT_FALSE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(wideBytes.data()), wideBytes.size(), 8192,
                                       &picture));
}

// A game that waits draws the same frame again and again. Such a frame must not reach the
// driver: a software renderer keeps every frame handed to it until something waits for the
// drawing, and the program's end then works through all of them.
class RepeatedFrames : public DeviceTest {
 protected:
  // One frame of the engine's shape: depth and stencil cleared, a quad of the colour; the
  // draw calls it gave the driver.
  uint64_t Frame(uint32_t color) {
    device_->Clear(platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    uint64_t before = device_->DrawCallCount();
    TLVertex quad[4];
    Quad(quad, 0, 0, 20, 20, color);
    device_->DrawQuad(nullptr, quad);
    device_->EndScene();
    return device_->DrawCallCount() - before;
  }
};

TEST_F(RepeatedFrames, AFrameThatRepeatsThePictureIsNotDrawnAgain) {
  EngineStates(*device_);
  EXPECT_TRUE(device_->Present());  // the state changes belong to a frame of their own
  struct Step {
    uint32_t color;
    uint64_t drawCalls;
  };
  const Step steps[] = {{0xFFFF0000, 1}, {0xFFFF0000, 0}, {0xFFFF0000, 0}, {0xFF00FF00, 1}, {0xFF00FF00, 0}};
  for (const Step& step : steps) {
    EXPECT_EQ(Frame(step.color), step.drawCalls) << std::hex << step.color;
    EXPECT_EQ(Pixel(ReadBack(), 1280, 5, 5), step.color);
    EXPECT_TRUE(device_->Present());
  }
}

TEST_F(RepeatedFrames, HeldDrawingReachesTheDriverBeforeTheBackBufferOrATextureIsUsedOtherwise) {
  EngineStates(*device_);
  auto texture = Pattern(*device_, 4, 4);
  ASSERT_NE(texture, nullptr);
  TLVertex quad[4];
  Quad(quad, 100, 100, 4, 4, 0xFFFFFFFF);
  auto frame = [&] {
    device_->BeginScene();
    device_->DrawQuad(texture.get(), quad);
  };
  frame();
  device_->EndScene();
  EXPECT_TRUE(device_->Present());

  // Read back in the middle of a frame: the frame's drawing so far is there.
  frame();
  Quad(quad, 0, 0, 20, 20, 0xFF0000FF);
  device_->DrawQuad(nullptr, quad);
  EXPECT_EQ(Pixel(ReadBack(), 1280, 5, 5), 0xFF0000FFu);
  device_->EndScene();
  EXPECT_TRUE(device_->Present());

  // A texture written after a quad used it: the quad shows the pixels it had when drawn.
  Quad(quad, 100, 100, 4, 4, 0xFFFFFFFF);
  frame();
  platform::LockedRect locked;
  ASSERT_TRUE(texture->Lock(&locked));
  locked.bits[0] = locked.bits[1] = locked.bits[2] = 0xFF;
  texture->Unlock();
  device_->EndScene();
  EXPECT_EQ(Pixel(ReadBack(), 1280, 100, 100), 0xFF000000u);
  EXPECT_TRUE(device_->Present());
}

}  // namespace
