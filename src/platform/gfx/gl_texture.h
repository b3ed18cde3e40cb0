#pragma once
// Textures of the OpenGL device: level 0 as an OpenGL texture (not for system-memory
// textures), a copy in memory (system-memory textures; managed ones while they change), and
// for render targets a frame buffer with a depth-stencil buffer of its own. Only level 0 is
// ever drawn or locked; further levels are counted, as the engine asks for them, but hold
// nothing.
#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx.h"
#include "platform/gfx/gl_quads.h"

namespace platform {

// What textures share with their device: whether its context still exists (textures freed
// after the device have nothing left to delete) and which textures' pixels changed since the
// picture was last shown (a new or deleted texture counts: OpenGL reuses the names).
struct DeviceShared {
  bool alive = true;
  std::vector<GLuint> changedTextures;
  bool manyChanged = false;  // more changed than the list keeps: the next picture is drawn whole

  void TextureChanged(GLuint name) {
    constexpr size_t kListed = 64;
    if (manyChanged || std::find(changedTextures.begin(), changedTextures.end(), name) != changedTextures.end()) return;
    if (changedTextures.size() == kListed)
      manyChanged = true;
    else
      changedTextures.push_back(name);
  }
  bool AnyTextureChanged() const { return manyChanged || !changedTextures.empty(); }
  void ForgetTextureChanges() {
    changedTextures.clear();
    manyChanged = false;
  }
  // Drawing asked for but not yet given to OpenGL may use a texture that is about to change
  // or go: the drawing that uses it is given to OpenGL first.
  std::function<void(GLuint)> finishDrawingWith;
  // The textures' sizes, and which are dynamic (drawn from their buffers).
  TextureSizes textureSizes;
};

// Zeroed pixel memory. Large blocks are mapped from the system on their own, so that they
// cost nothing until written and their memory goes back to the system when freed.
class PixelMemory {
 public:
  PixelMemory() = default;
  ~PixelMemory() { Free(); }
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;
  bool Allocate(size_t bytes);
  void Free();
  uint8_t* Bytes() const { return bytes_; }

 private:
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

class GlTexture final : public Texture {
 public:
  // A dynamic texture (one level, managed) keeps its pixels in a buffer object that its lock
  // maps: what the writer puts there is what is drawn, with no copy into a texture.
  GlTexture(int width, int height, int levels, bool renderTarget, bool dynamic, Pool pool,
            std::shared_ptr<DeviceShared> shared);
  ~GlTexture() override;
  // Makes the OpenGL objects; false when the driver refuses them. A managed texture is clear,
  // or holds `pixels` (rows `pitch` bytes apart, at least a row's width) when given.
  bool Create(const uint8_t* pixels = nullptr, int pitch = 0);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Levels() const override { return levels_; }
  Pool GetPool() const override { return pool_; }
  bool IsRenderTarget() const override { return renderTarget_; }
  bool Lock(LockedRect* locked) override;
  bool LockRows(LockedRect* locked, int top, int bottom) override;
  void Unlock() override;
  bool WriteRows(int top, int bottom, const uint8_t* bits, int pitch) override;

  GLuint Name() const { return name_; }
  GLuint FrameBuffer() const { return frameBuffer_; }
  // The pixels in memory of a system-memory texture.
  uint8_t* Memory() { return memory_.Bytes(); }

 private:
  // Sends rows [top, bottom) to the driver from `rows` (the first of them), `pitch` bytes apart.
  void Upload(int top, int bottom, const uint8_t* rows, int pitch);
  bool CreateInBuffer();
  bool LockBuffer(LockedRect* locked);
  size_t Bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

  int width_, height_, levels_;
  bool renderTarget_, dynamic_;
  Pool pool_;
  std::shared_ptr<DeviceShared> shared_;
  GLuint name_ = 0, frameBuffer_ = 0, depthStencil_ = 0;
  GLuint buffer_ = 0;  // a dynamic texture's pixels
  // A managed texture's copy lives only while it is locked the first time: a picture loaded
  // once is uploaded and its copy freed (a 2048 x 2048 background would be held twice, 16 MB
  // more). Locked again (glyph pages, movie pictures), it reads its pixels back once and
  // keeps the copy from then on.
  PixelMemory memory_;
  bool uploaded_ = false, keepMemory_ = false;
  bool locked_ = false;
  int changedTop_ = 0, changedBottom_ = 0;  // rows the current lock may change
};

// Textures (and the back buffer) are made with the unsized RGBA format from the engine's BGRA
// bytes: drivers then store them as BGRA, so uploads and read-backs are plain copies (Mesa's
// software renderer stores a sized RGBA8 texture as RGBA and converts every texel, about ten
// times slower for a movie picture or a page of glyphs).
constexpr GLint kColourFormat = GL_RGBA;

// A frame buffer drawing into the colour texture, with a new 24-bit depth / 8-bit stencil
// buffer of the same size; left bound. False when the driver cannot complete it.
bool MakeFrameBuffer(GLuint colour, int width, int height, GLuint* depthStencil, GLuint* frameBuffer);

// Levels of a full chain down to 1 x 1.
int FullChainLevels(int width, int height);

}  // namespace platform
