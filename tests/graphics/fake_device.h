/*
 * Stands in for the graphics device so that layer code can run and be inspected without drawing.
 * Textures are plain byte buffers, and quads handed to DrawQuad pile up in a list that tests read
 * back. Tests steer device loss and reset results through public fields, which the overrides
 * simply report.
 */
#pragma once
// A graphics device without OpenGL: textures are memory, quads are recorded. For the layer
// and animation logic that needs a device but no pixels.
#include <memory>
#include <vector>

#include "platform/gfx.h"

namespace testsupport {

class FakeTexture final : public platform::Texture {
 public:
  FakeTexture(int w, int h, platform::Pool pool) : w_(w), h_(h), pool_(pool), bits_(size_t(w) * h * 4) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  int Levels() const override { return 1; }
  platform::Pool GetPool() const override { return pool_; }
  bool IsRenderTarget() const override { return false; }
  // Hands out the texture's own bytes, so writes take effect at once and Unlock has nothing to
  // copy back. The pointer is good only as long as the texture lives.
  bool Lock(platform::LockedRect* locked) override {
    locked->pitch = w_ * 4;
    locked->bits = bits_.data();
    return true;
  }
  void Unlock() override {}

 private:
  int w_, h_;
  platform::Pool pool_;
  std::vector<uint8_t> bits_;
};

struct DrawnQuad {
  // Not owned: the texture may be gone by the time a test looks at the quad.
  platform::Texture* texture;
  platform::TLVertex vertices[4];
};

class FakeDevice final : public platform::GraphicsDevice {
 public:
  void Clear(uint32_t, uint32_t, float, uint32_t) override {}
  bool BeginScene() override { return true; }
  bool EndScene() override { return true; }
  bool Present() override { return true; }
  void SetPaced(bool) override {}
  std::chrono::steady_clock::time_point LastShown() const override { return {}; }
  bool Reset(const platform::PresentParameters&) override {
    // Counted before the result is known, so refused resets count too.
    ++resets;
    return resetSucceeds;
  }
  platform::CooperativeLevel TestCooperativeLevel() override { return level; }
  platform::DeviceCaps GetCaps() const override { return {8192, 8192, false, true}; }
  void SetRenderState(platform::RenderState, uint32_t) override {}
  uint32_t GetRenderState(platform::RenderState) const override { return 0; }
  std::unique_ptr<platform::Texture> CreateTexture(int w, int h, int, uint32_t, platform::Pool pool) override {
    return std::make_unique<FakeTexture>(w, h, pool);
  }
  bool SetRenderTarget(platform::Texture* texture) override {
    target = texture;
    return true;
  }
  platform::Texture* GetRenderTarget() const override { return target; }
  bool GetRenderTargetData(platform::Texture*, platform::Texture*) override { return false; }
  bool StretchRect(platform::Texture*, const platform::Rect*, platform::Texture*, const platform::Rect*,
                   bool) override {
    return false;
  }
  void DrawQuad(platform::Texture* texture, const platform::TLVertex quad[4]) override {
    // The four vertices are copied, so the record stays as drawn when the layer moves on.
    DrawnQuad q{texture, {quad[0], quad[1], quad[2], quad[3]}};
    drawn.push_back(q);
  }
  // Clearing the drawn list also sets this count back to 0.
  uint64_t DrawCallCount() const override { return drawn.size(); }
  // The picture last "drawn": black unless a test paints one; none when a test empties it.
  std::vector<uint8_t> ReadBackBuffer(int* width, int* height) override {
    // An empty buffer is filled with zeros while backWidth is above 0, so a test that wants no
    // picture must also set backWidth to 0. Once filled, it keeps its size even if the dimensions
    // change.
    if (backBuffer.empty() && backWidth > 0) backBuffer.assign(size_t(backWidth) * backHeight * 4, 0);
    *width = backWidth;
    *height = backHeight;
    return backBuffer;
  }
  int BackBufferWidth() const override { return 1280; }
  int BackBufferHeight() const override { return 720; }

  std::vector<DrawnQuad> drawn;
  std::vector<uint8_t> backBuffer;  // rows of B, G, R, A
  int backWidth = 1280, backHeight = 720;
  platform::Texture* target = nullptr;
  bool resetSucceeds = true;
  int resets = 0;
  platform::CooperativeLevel level = platform::CooperativeLevel::Ok;
};

}  // namespace testsupport
