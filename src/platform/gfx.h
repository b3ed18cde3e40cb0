#pragma once
// The graphics device, shaped like the Direct3D 9 device the engine draws with, over
// OpenGL 3.3 core. Drawing goes into an off-screen back buffer (colour B, G, R, A with a
// 24-bit depth and 8-bit stencil buffer) of the size the present parameters give; Present
// scales it into the window with its aspect kept and paces frames to the display (or to 60
// frames a second where the display gives no pacing).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct PresentParameters {
  int backBufferWidth = 1280;
  int backBufferHeight = 720;
  bool windowed = true;  // false: desktop full screen, the back buffer scaled onto it
};

struct DeviceCaps {
  int maxTextureWidth = 0;
  int maxTextureHeight = 0;
  bool powerOfTwoTexturesOnly = false;
  bool softwareRenderer = false;  // the renderer is a software rasteriser
};

enum class CooperativeLevel { Ok, DeviceLost, DeviceNotReset };

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4;

// Texture pools: managed textures keep a copy in memory that is uploaded when a lock ends;
// default-pool textures live on the device only (render targets); system-memory textures
// live in memory only (targets of GetRenderTargetData, never drawn).
enum class Pool { Default, Managed, SystemMem };
constexpr uint32_t USAGE_RENDERTARGET = 1, USAGE_DYNAMIC = 0x200;

// Level 0 of a locked texture: rows of B, G, R, A bytes, top row first, pitch bytes apart.
struct LockedRect {
  int pitch = 0;
  uint8_t* bits = nullptr;
};

// A texture of A8R8G8B8 pixels. Owned by its creator; it must not outlive its device.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Levels() const = 0;
  virtual Pool GetPool() const = 0;
  virtual bool IsRenderTarget() const = 0;
  // Level 0 for reading and writing; false for default-pool textures (device memory only).
  virtual bool Lock(LockedRect* locked) = 0;
  // As Lock, for a writer that changes only the rows [top, bottom): only those go to the
  // device on Unlock (Direct3D's LockRect with a rectangle). The bits still start at row 0.
  virtual bool LockRows(LockedRect* locked, int top, int bottom) {
    (void)top, (void)bottom;
    return Lock(locked);
  }
  // Ends the lock; a managed texture's copy goes to the device.
  virtual void Unlock() = 0;
  // Writes the rows [top, bottom) of level 0 from rows `pitch` bytes apart (`bits` is row
  // `top`), as a lock, copy and unlock would; a device may send them straight to its texture.
  virtual bool WriteRows(int top, int bottom, const uint8_t* bits, int pitch) {
    top = std::clamp(top, 0, Height());
    bottom = std::clamp(bottom, top, Height());
    LockedRect locked;
    if (pitch < Width() * 4 || !LockRows(&locked, top, bottom)) return false;
    for (int y = top; y < bottom; ++y)
      std::memcpy(locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                  bits + static_cast<size_t>(y - top) * static_cast<size_t>(pitch), static_cast<size_t>(Width()) * 4);
    Unlock();
    return true;
  }
  bool WritePixels(const uint8_t* bits, int pitch) { return WriteRows(0, Height(), bits, pitch); }
};

// A vertex already in screen pixels (Direct3D's pre-transformed vertex): pixel centres lie
// on whole coordinates, colour ARGB, one texture coordinate set.
struct TLVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

// The fixed-function render states the engine sets. States without an OpenGL counterpart in
// a core profile (shading, lighting, dithering, specular, fill mode, texture-stage
// operations, alpha test) are kept in the device for the drawing code that applies them in
// its shaders.
enum class RenderState {
  AlphaTestEnable, AlphaFunc, AlphaRef, ShadeMode, Lighting, Ambient, DitherEnable, SpecularEnable,
  FillMode, ZEnable, ZWriteEnable, StencilEnable, CullMode, AlphaBlendEnable, SrcBlend, DestBlend,
  ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, MagFilter, MinFilter, MipFilter,
  StencilFunc, StencilRef, StencilMask, StencilWriteMask, StencilFail, StencilZFail, StencilPass,
  Count
};

// Values of the states above, as Direct3D 9 numbers them.
constexpr uint32_t BLEND_ZERO = 1, BLEND_ONE = 2;
constexpr uint32_t CMP_GREATER = 5, SHADE_FLAT = 1, FILL_SOLID = 3, CULL_NONE = 1, BLEND_SRCALPHA = 5,
                   BLEND_INVSRCALPHA = 6, TOP_MODULATE = 4, TA_DIFFUSE = 0, TA_TEXTURE = 2,
                   FILTER_POINT = 1, FILTER_LINEAR = 2;
// Comparison functions (alpha test, stencil) and stencil operations.
constexpr uint32_t CMP_NEVER = 1, CMP_LESS = 2, CMP_EQUAL = 3, CMP_LESSEQUAL = 4, CMP_NOTEQUAL = 6,
                   CMP_GREATEREQUAL = 7, CMP_ALWAYS = 8;
constexpr uint32_t STENCILOP_KEEP = 1, STENCILOP_ZERO = 2, STENCILOP_REPLACE = 3, STENCILOP_INCRSAT = 4,
                   STENCILOP_DECRSAT = 5, STENCILOP_INVERT = 6, STENCILOP_INCR = 7, STENCILOP_DECR = 8;

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Fills the whole back buffer: colour as 0xAARRGGBB, depth 0..1, stencil.
  virtual void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  // Shows the back buffer in the window and waits for the next frame slot. A back buffer
  // unchanged since the last Present, in a window that has not been uncovered or resized,
  // is not shown again. False when the picture could not be shown.
  virtual bool Present() = 0;
  // Paced (from the start): Present waits for the next 60-Hz frame slot. Unpaced (while the
  // game skips through its text): Present returns at once and shows a picture only when a
  // frame slot has come since the last one it showed; the frames in between stay in the back
  // buffer, so the engine runs as many frames as it can make.
  virtual void SetPaced(bool paced) = 0;
  // When the window last showed a picture (the end of the Present that showed it, before its
  // wait for the next slot); the clock's zero before the first.
  virtual std::chrono::steady_clock::time_point LastShown() const = 0;
  // Applies new present parameters (back-buffer size, windowed or full screen). Everything
  // drawn is lost; the render states are kept.
  [[nodiscard]] virtual bool Reset(const PresentParameters& parameters) = 0;
  virtual CooperativeLevel TestCooperativeLevel() = 0;
  virtual DeviceCaps GetCaps() const = 0;

  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;

  // A texture of width x height; levels 0 asks for the full chain of levels. usage
  // USAGE_RENDERTARGET (default pool only) gives a texture that can be drawn into, with a
  // depth-stencil buffer of its own. USAGE_DYNAMIC (managed pool) asks for a texture of one
  // level that is rewritten whole again and again (a movie's pictures): a device may give
  // its lock the memory it draws from, so that no copy follows the unlock. Null when the
  // size or the combination is refused.
  virtual std::unique_ptr<Texture> CreateTexture(int width, int height, int levels, uint32_t usage, Pool pool) = 0;
  // A managed texture of one level holding a picture's rows (`pitch` bytes apart): as
  // CreateTexture and WritePixels, in one step for a device that fills a texture as it makes it.
  virtual std::unique_ptr<Texture> CreatePictureTexture(int width, int height, const uint8_t* pixels, int pitch) {
    std::unique_ptr<Texture> texture = CreateTexture(width, height, 1, 0, Pool::Managed);
    if (texture && !texture->WritePixels(pixels, pitch)) texture.reset();
    return texture;
  }
  // Where drawing goes: a render-target texture, or null for the back buffer.
  virtual bool SetRenderTarget(Texture* target) = 0;
  // The texture drawing goes to, or null for the back buffer.
  virtual Texture* GetRenderTarget() const = 0;
  // Copies a render target (null: the back buffer) into a system-memory texture of its size.
  virtual bool GetRenderTargetData(Texture* renderTarget, Texture* destination) = 0;
  // Copies a rectangle between render targets (null texture: the back buffer; null
  // rectangle: the whole picture), scaled with linear or point filtering.
  virtual bool StretchRect(Texture* source, const Rect* sourceRect, Texture* destination, const Rect* destRect,
                           bool linear) = 0;
  // Draws a quad of four vertices (top-left, top-right, bottom-right, bottom-left; a fan of
  // two triangles) with the texture (null: the vertex colour alone) modulating the colour
  // and alpha, under the current render states. Consecutive quads of one texture and state
  // are drawn together; the result is the same as one draw per quad.
  virtual void DrawQuad(Texture* texture, const TLVertex quad[4]) = 0;
  // Draw calls issued to the driver since the device was made (for measurements).
  virtual uint64_t DrawCallCount() const = 0;

  // The back buffer as rows of B, G, R, A bytes, top row first.
  virtual std::vector<uint8_t> ReadBackBuffer(int* width, int* height) = 0;
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;
};

// Makes the device for the game window (OpenGL 3.3 core). Null with a reason on failure.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(HWND window, const PresentParameters& parameters,
                                                     std::string* error);

// A picture file (PNG, JPEG or BMP) decoded into rows of B, G, R, A bytes, top row first.
struct DecodedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
// Decodes a picture held in memory. False for a damaged or unknown picture, or one with a
// side above maxSide (refused before its pixels are decoded).
bool DecodePicture(const uint8_t* data, size_t size, int maxSide, DecodedPicture* picture);
// Writes rows of B, G, R, A bytes (top row first, pitch bytes apart) as a PNG file at a host
// path. False when it cannot be written.
bool SavePicturePng(const std::string& hostPath, int width, int height, const uint8_t* pixels, int pitch);
// Writes level 0 of a texture that has a copy in memory (managed or system memory; a render
// target's picture comes there through GetRenderTargetData) as a PNG file.
bool SaveTexturePng(const std::string& hostPath, Texture* texture);

// Pixel format of the desktop, named as Direct3D names formats ("X8R8G8B8", "R5G6B5", ...);
// empty when it has no such name.
std::string DesktopFormatName();

}  // namespace platform
