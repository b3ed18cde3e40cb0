#pragma once
// The graphics device, shaped like the Direct3D 9 device the engine draws with, over
// OpenGL 3.3 core. Drawing goes into an off-screen back buffer (colour B, G, R, A with a
// 24-bit depth and 8-bit stencil buffer) of the size the present parameters give; Present
// scales it into the window with its aspect kept and paces frames to the display (or to 60
// frames a second where the display gives no pacing).
#include <cstdint>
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

// The fixed-function render states the engine sets. States without an OpenGL counterpart in
// a core profile (shading, lighting, dithering, specular, fill mode, texture-stage
// operations, alpha test) are kept in the device for the drawing code that applies them in
// its shaders.
enum class RenderState {
  AlphaTestEnable, AlphaFunc, AlphaRef, ShadeMode, Lighting, Ambient, DitherEnable, SpecularEnable,
  FillMode, ZEnable, ZWriteEnable, StencilEnable, CullMode, AlphaBlendEnable, SrcBlend, DestBlend,
  ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, MagFilter, MinFilter, MipFilter,
  Count
};

// Values of the states above, as Direct3D 9 numbers them.
constexpr uint32_t CMP_GREATER = 5, SHADE_FLAT = 1, FILL_SOLID = 3, CULL_NONE = 1, BLEND_SRCALPHA = 5,
                   BLEND_INVSRCALPHA = 6, TOP_MODULATE = 4, TA_DIFFUSE = 0, TA_TEXTURE = 2,
                   FILTER_LINEAR = 2;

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
  // Applies new present parameters (back-buffer size, windowed or full screen). Everything
  // drawn is lost; the render states are kept.
  virtual bool Reset(const PresentParameters& parameters) = 0;
  virtual CooperativeLevel TestCooperativeLevel() = 0;
  virtual DeviceCaps GetCaps() const = 0;

  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(RenderState state) const = 0;

  // The back buffer as rows of B, G, R, A bytes, top row first.
  virtual std::vector<uint8_t> ReadBackBuffer(int* width, int* height) = 0;
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;
};

// Makes the device for the game window (OpenGL 3.3 core). Null with a reason on failure.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(HWND window, const PresentParameters& parameters,
                                                     std::string* error);

// Pixel format of the desktop, named as Direct3D names formats ("X8R8G8B8", "R5G6B5", ...);
// empty when it has no such name.
std::string DesktopFormatName();

}  // namespace platform
