#pragma once
// Records the script hands to the scene: one screen transition or effect with its 36-byte
// stored form (the save data keeps the last shake this way), and the six values of an
// accelerated move.
#include <bit>
#include <cstdint>

#include "base/ByteStream.h"

struct TransitionParam {
  static constexpr size_t kStoredSize = 36;

  int32_t kind = 0;        // 0 cut, 2-5 slides, 10-35 masks, 40 colour fill, 70 rotation, 71 shake
  uint32_t duration = 0;   // ms
  uint8_t red = 0, green = 0, blue = 0, startAlpha = 0, endAlpha = 0;  // kind 40
  float degrees = 0;       // kind 70: rotation per frame
  float amplitudeX = 0, amplitudeY = 0;  // kind 71
  int32_t interval = 0;    // kind 71: steps per new shake offset
  uint8_t seeded = 0;      // kind 71: 1 = the same offsets after a reload

  void Store(uint8_t* out) const {
    ByteSpan b{out, kStoredSize};
    b.SetI32(0, kind);
    b.SetU32(4, duration);
    const uint8_t colour[5] = {red, green, blue, startAlpha, endAlpha};
    for (size_t i = 0; i < 5; ++i) b.SetU8(8 + i, colour[i]);
    for (size_t i = 13; i < 16; ++i) b.SetU8(i, 0);
    b.SetU32(16, std::bit_cast<uint32_t>(degrees));
    b.SetU32(20, std::bit_cast<uint32_t>(amplitudeX));
    b.SetU32(24, std::bit_cast<uint32_t>(amplitudeY));
    b.SetI32(28, interval);
    b.SetU8(32, seeded);
    for (size_t i = 33; i < kStoredSize; ++i) b.SetU8(i, 0);
  }
  static TransitionParam Load(const uint8_t* in) {
    ConstByteSpan b{in, kStoredSize};
    TransitionParam p;
    p.kind = b.I32(0);
    p.duration = b.U32(4);
    p.red = b.U8(8), p.green = b.U8(9), p.blue = b.U8(10), p.startAlpha = b.U8(11), p.endAlpha = b.U8(12);
    p.degrees = std::bit_cast<float>(b.U32(16));
    p.amplitudeX = std::bit_cast<float>(b.U32(20));
    p.amplitudeY = std::bit_cast<float>(b.U32(24));
    p.interval = b.I32(28);
    p.seeded = b.U8(32);
    return p;
  }
};

// An accelerated move: per axis the acceleration, the starting speed and the speed limit,
// in pixels per 16-ms step.
struct AccelMotion {
  float accelX = 0, speedX = 0, speedLimitX = 0;
  float accelY = 0, speedY = 0, speedLimitY = 0;
};

// A cut-in picture's motion (overlay n on layer n + 2150): where it appears and where it
// goes in ms; fade: it fades in (a cut-in) or out (a cut-out) on the way.
struct OverlayMotion {
  int32_t n = 0;
  uint32_t width = 0, height = 0;
  float x = 0, y = 0, targetX = 0, targetY = 0;
  uint32_t ms = 0;
  bool fade = false;
};
