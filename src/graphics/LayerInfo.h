#pragma once
// The record of one on-screen layer and the bits of its running animations. Callers fill a
// whole record (zero-initialised) and hand it to MO2DLayerControl::SetLayer; the animation
// fields are then kept by the layer control.
#include <cstdint>

#include "platform/gfx.h"

struct AnimeInstance;

// Animation bits of LayerInfo::flags.
enum : uint32_t {
  LF_MOVE = 0x1,
  LF_FADE_IN = 0x2,
  LF_FADE_OUT = 0x4,
  LF_HOLD = 0x8,
  LF_COLOR_ONCE = 0x20,
  LF_COLOR_LOOP = 0x40,
  LF_DELAY = 0x80,
  LF_ROTATE_SCREEN = 0x100,
  LF_SPIN = 0x200,
  LF_CIRCLE = 0x400,
  LF_ZOOM_GROW = 0x1000,
  LF_ZOOM_SHRINK = 0x2000,
  LF_SHAKE_X = 0x10000,
  LF_SHAKE_Y = 0x20000,
  LF_ACCEL_MOVE = 0x2000000,
  LF_ALPHA = 0x10000000,
  LF_ENDLESS = 0x20000000,
  LF_ZOOM = 0x40000000,
  LF_SHAKE = 0x80000000,
};

struct ColorKey {
  float red, green, blue, alpha;
};

struct LayerInfo {
  int32_t id = 0;
  int32_t group = 0;
  uint32_t flags = 0;
  uint8_t inUse = 0;
  uint8_t allocateFree = 0;
  uint8_t autoAllocated = 0;
  uint8_t visible = 0;
  uint8_t releasePending = 0;
  float x = 0, y = 0;
  float alpha = 0;
  float scale = 0;
  float red = 0, green = 0, blue = 0, alphaByte = 0;
  uint32_t width = 0, height = 0;
  uint32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
  uint32_t repeatX = 0, repeatY = 0;
  uint32_t startTime = 0, endTime = 0, startAt = 0;
  float elapsedSteps = 0, totalSteps = 0;
  float stepX = 0, stepY = 0, alphaStep = 0, zoomStep = 0;
  float angleStep = 0, angleLimit = 0, angle = 0;
  float cornerX[4] = {}, cornerY[4] = {};
  float circleX = 0, circleY = 0;
  float zoom = 0, zoomTarget = 0;
  float targetX = 0, targetY = 0;
  float alphaTarget = 0;
  float shakeAmplitudeX = 0, shakeAmplitudeY = 0;
  float shakeBaseX = 0, shakeBaseY = 0;
  int32_t shakeCounter = 0, shakeInterval = 0, shakeSeed = 0, shakeEndless = 0;
  float shakeElapsed = 0, shakeLength = 0;
  ColorKey colorKeys[4] = {};
  float accelX = 0, speedX = 0, speedLimitX = 0, accelY = 0, speedY = 0, speedLimitY = 0;
  uint8_t arrivedX = 0, arrivedY = 0;
  platform::TLVertex vertices[4] = {};  // top-left, top-right, bottom-right, bottom-left
  platform::Texture* texture = nullptr;  // null: a plain colour rectangle
  float anchorX = 0;
  AnimeInstance* linkedAnimation = nullptr;  // a sprite animation whose layer fades along
  float bodyUD = 0, bodyLR = 0, headUD = 0, headLR = 0, headSlant = 0;
  float eyeToggle = 0;
};

// Layer ids with a fixed meaning.
constexpr int32_t kLayerCount = 10000;
constexpr int32_t kFirstDrawnLayer = 100;            // ids below are never updated nor drawn
constexpr int32_t kStencilWriteFirst = 100, kStencilWriteLast = 399;
constexpr int32_t kStencilMaskedFirst = 1000, kStencilMaskedLast = 1044;
constexpr int32_t kFreeLayerLimit = 5300;            // FindFreeLayer hands out ids below
constexpr int32_t kStateChangeCoverLayer = 6500;     // the black cover of state changes

// A visible, opaque-white picture layer: the source cut (srcX, srcY, srcWidth, srcHeight) of
// the texture drawn at (x, y) in width x height. Callers change what differs (a fade-in starts
// with alphaByte 0).
inline LayerInfo PictureLayer(int32_t id, int32_t group, platform::Texture* texture, float x, float y,
                              uint32_t width, uint32_t height, uint32_t srcX, uint32_t srcY, uint32_t srcWidth,
                              uint32_t srcHeight) {
  LayerInfo layer{};
  layer.id = id;
  layer.group = group;
  layer.visible = 1;
  layer.x = x;
  layer.y = y;
  layer.scale = 1.0f;
  layer.width = width;
  layer.height = height;
  layer.srcX = srcX;
  layer.srcY = srcY;
  layer.srcWidth = srcWidth;
  layer.srcHeight = srcHeight;
  layer.texture = texture;
  layer.red = layer.green = layer.blue = layer.alphaByte = 255;
  return layer;
}
