// The per-frame animation of a layer: each running animation is a bit of its flags and
// clears that bit when it ends. Most advance by the frame's whole 16-ms steps.
#include <algorithm>
#include <cmath>

#include "base/GRandom.h"
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kScreenPivotX = 512, kScreenPivotY = 384;
constexpr float kCircleRadius = 100;

uint8_t ColorByte(float value) { return static_cast<uint8_t>(value <= 0 ? 0 : value >= 255 ? 255 : value); }

uint32_t Argb(float a, float r, float g, float b) {
  return uint32_t{ColorByte(a)} << 24 | uint32_t{ColorByte(r)} << 16 | uint32_t{ColorByte(g)} << 8 | ColorByte(b);
}

// The rectangle of the given size with its top-left corner placed for the point x, y.
void PlaceVertices(LayerInfo& layer, float x, float y, float w, float h) {
  float left = x - 0.5f, top = y - 0.5f;
  layer.vertices[0].x = layer.vertices[3].x = left;
  layer.vertices[1].x = layer.vertices[2].x = left + w;
  layer.vertices[0].y = layer.vertices[1].y = top;
  layer.vertices[2].y = layer.vertices[3].y = top + h;
}

// Turns every vertex about the centre by half of the angle (the roll quaternion rule).
void Rotate(LayerInfo& layer, float centreX, float centreY, float degrees) {
  float theta = degrees * kPi / 180.0f;
  float c = std::cos(theta / 2), s = std::sin(theta / 2);
  for (platform::TLVertex& v : layer.vertices) {
    float dx = v.x - centreX, dy = v.y - centreY;
    v.x = centreX + (c * dx - s * dy);
    v.y = centreY + (s * dx + c * dy);
  }
}

// One accelerated step of one axis; true when the axis has arrived.
struct Axis {
  float& accel;
  float& speed;
  float limit;
  float target;
  float vertex;  // the top-left vertex's coordinate on this axis
};

bool StepAxis(Axis a) {
  float toGo = a.target - a.vertex;
  bool backwards = toGo < 0;
  bool braking = a.accel * a.speed < 0;  // acceleration against the current speed
  a.speed += a.accel;
  if (braking)
    a.speed = backwards ? std::min(a.speed, a.limit) : std::max(a.speed, a.limit);
  else
    a.speed = backwards ? std::max(a.speed, a.limit) : std::min(a.speed, a.limit);
  return std::fabs(a.speed) > std::fabs(toGo);
}

// One accelerated step of one axis: coord is the vertex member of the axis, near and far
// the vertex pairs on the start and the end side, size the unscaled extent.
void AccelerateAxis(LayerInfo& layer, float platform::TLVertex::*coord, const int (&near)[2], const int (&far)[2],
                    float& accel, float& speed, float limit, float target, float size, uint8_t& arrived) {
  if (arrived) return;
  platform::TLVertex* v = layer.vertices;
  if (StepAxis({accel, speed, limit, target, v[0].*coord})) {
    v[near[0]].*coord = v[near[1]].*coord = target - 0.5f;
    v[far[0]].*coord = v[far[1]].*coord = target - 0.5f + size;
    layer.x = layer.targetX;
    layer.y = layer.targetY;
    arrived = 1;
  } else {
    for (int i = 0; i < 4; ++i) v[i].*coord += speed;
  }
}

void AccelerateStep(LayerInfo& layer) {
  static constexpr int kLeft[2] = {0, 3}, kRight[2] = {1, 2}, kTop[2] = {0, 1}, kBottom[2] = {2, 3};
  AccelerateAxis(layer, &platform::TLVertex::x, kLeft, kRight, layer.accelX, layer.speedX, layer.speedLimitX,
                 layer.targetX, static_cast<float>(layer.width), layer.arrivedX);
  AccelerateAxis(layer, &platform::TLVertex::y, kTop, kBottom, layer.accelY, layer.speedY, layer.speedLimitY,
                 layer.targetY, static_cast<float>(layer.height), layer.arrivedY);
}

// Whether the top-left vertex has reached or passed the target on one axis.
bool Passed(float start, float target, float vertex) {
  if (target > start) return vertex > target - 0.5f;
  if (target < start) return vertex < target - 0.5f;
  return true;
}

void Move(LayerInfo& layer, float ticks) {
  for (platform::TLVertex& v : layer.vertices) {
    v.x += layer.stepX * ticks;
    v.y += layer.stepY * ticks;
  }
  layer.elapsedSteps += ticks;
  if (layer.totalSteps != 0) {
    if (layer.elapsedSteps >= layer.totalSteps) {
      PlaceVertices(layer, layer.targetX, layer.targetY, static_cast<float>(layer.width),
                    static_cast<float>(layer.height));
      layer.flags &= ~LF_MOVE;
      layer.totalSteps = 0;
    }
    return;
  }
  if (Passed(layer.x, layer.targetX, layer.vertices[0].x) && Passed(layer.y, layer.targetY, layer.vertices[0].y)) {
    float zoom = layer.zoom == 0 ? 1.0f : layer.zoom;
    PlaceVertices(layer, layer.targetX, layer.targetY, static_cast<float>(layer.width) * zoom,
                  static_cast<float>(layer.height) * zoom);
    layer.x = layer.targetX;
    layer.y = layer.targetY;
    layer.flags &= ~LF_MOVE;
  }
}

// The colour cycle runs from the layer's own colour through the four keys in order.
void CycleColor(LayerInfo& layer, uint32_t now, bool loop) {
  auto position = [&]() {
    float span = static_cast<float>(static_cast<int64_t>(layer.endTime) - static_cast<int64_t>(layer.startTime));
    if (span <= 0) return -1.0f;
    return static_cast<float>(static_cast<int64_t>(layer.endTime) - static_cast<int64_t>(now)) / span;
  };
  float f = position();
  if (f < 0) {
    if (loop) {
      uint32_t duration = layer.endTime - layer.startTime;
      layer.startTime = now;
      layer.endTime = now + duration;
      f = position();
    } else {
      layer.flags &= ~LF_COLOR_ONCE;
    }
    if (f < 0) f = 1;
  }
  ColorKey own{layer.red, layer.green, layer.blue, layer.alphaByte};
  const ColorKey* k = layer.colorKeys;
  ColorKey from, to;
  float at;
  if (f > 0.75f) {
    from = k[0], to = own, at = (f - 0.75f) / 0.25f;
  } else if (f > 0.5f) {
    from = k[1], to = k[0], at = (f - 0.5f) / 0.25f;
  } else if (f > 0.25f) {
    from = k[2], to = k[1], at = (f - 0.25f) / 0.25f;
  } else {
    from = k[3], to = k[2], at = f / 0.25f;
  }
  auto mix = [at](float a, float b) { return a + (b - a) * at; };
  uint32_t color = Argb(mix(from.alpha, to.alpha), mix(from.red, to.red), mix(from.green, to.green),
                        mix(from.blue, to.blue));
  for (platform::TLVertex& v : layer.vertices) v.color = color;
}

void Fade(LayerInfo& layer, float ticks, int32_t id) {
  layer.alpha += layer.alphaStep * ticks;
  if (layer.flags & LF_FADE_IN) {
    if (layer.alpha >= layer.alphaTarget) {
      layer.alpha = layer.alphaTarget;
      layer.flags &= ~(LF_FADE_IN | LF_ALPHA);
      // The state-change cover stays "animating" for one more frame once it is opaque.
      if (id == kStateChangeCoverLayer) layer.flags = LF_HOLD;
    }
  } else if (layer.alpha <= layer.alphaTarget) {
    layer.alpha = layer.alphaTarget;
    layer.flags &= ~(LF_FADE_OUT | LF_ALPHA);
    if (layer.flags == 0) {
      layer.inUse = 0;
      layer.visible = 0;
    }
  }
  uint32_t color = (layer.vertices[0].color & 0x00FFFFFF) | uint32_t{ColorByte(layer.alpha * 255.0f)} << 24;
  for (platform::TLVertex& v : layer.vertices) v.color = color;
}

void Zoom(LayerInfo& layer, float ticks) {
  bool growing = (layer.flags & LF_ZOOM_GROW) != 0;
  layer.zoom += layer.zoomStep * ticks;
  layer.elapsedSteps += ticks;
  layer.zoom = growing ? std::min(layer.zoom, layer.zoomTarget) : std::max(layer.zoom, layer.zoomTarget);
  layer.vertices[1].x = layer.vertices[2].x = layer.vertices[0].x + static_cast<float>(layer.width) * layer.zoom;
  layer.vertices[2].y = layer.vertices[3].y = layer.vertices[0].y + static_cast<float>(layer.height) * layer.zoom;
  if (growing && layer.zoom >= layer.zoomTarget) layer.flags &= ~(LF_ZOOM_GROW | LF_ZOOM);
  if (!growing && layer.zoom <= layer.zoomTarget) layer.flags &= ~(LF_ZOOM_SHRINK | LF_ZOOM);
}

void Circle(LayerInfo& layer, float ticks) {
  if (layer.angle >= layer.angleLimit && !(layer.flags & LF_ENDLESS)) {
    layer.flags &= ~LF_CIRCLE;
    layer.angle = layer.angleLimit;
  }
  for (int i = 0; i < 4; ++i) {
    layer.vertices[i].x = std::cos(layer.angle) * kCircleRadius + layer.circleX + layer.cornerX[i];
    layer.vertices[i].y = std::sin(layer.angle) * kCircleRadius + layer.circleY + layer.cornerY[i];
  }
  layer.angle += layer.angleStep * ticks;
}

// The offset of one shake axis: a draw of the engine's generator within the amplitude,
// centred on the rest position.
bool ShakeOffset(float amplitude, float* offset) {
  int32_t m = static_cast<int32_t>(amplitude);
  if (m <= 0) return false;
  *offset = static_cast<float>(GRand() % m) - 0.5f - static_cast<float>(m / 2);
  return true;
}

// One frame of a shake; true when the shake ended in this frame.
bool Shake(LayerInfo& layer, float ticks) {
  layer.shakeElapsed += ticks;
  float w = static_cast<float>(layer.width), h = static_cast<float>(layer.height);
  if (layer.shakeElapsed > layer.shakeLength && layer.shakeEndless == 0) {
    PlaceVertices(layer, layer.shakeBaseX, layer.shakeBaseY, w, h);
    layer.flags &= ~(LF_SHAKE | LF_SHAKE_X | LF_SHAKE_Y);
    layer.shakeLength = 0;
    return true;
  }
  int32_t interval = layer.shakeInterval > 0 ? layer.shakeInterval : 1;
  int32_t k = static_cast<int32_t>(layer.shakeElapsed) / interval;
  bool shook = false;
  float offset = 0;
  if ((layer.flags & LF_SHAKE_X) && k >= layer.shakeCounter) {
    if (layer.shakeSeed != 0) {
      // The same step number always gives the same offsets (a reloaded shake repeats).
      GRandSeed(static_cast<uint32_t>(layer.shakeSeed));
      for (int32_t i = 0; i < k; ++i) GRand();
    }
    if (ShakeOffset(layer.shakeAmplitudeX, &offset)) {
      layer.vertices[0].x = layer.vertices[3].x = layer.shakeBaseX + offset;
      layer.vertices[1].x = layer.vertices[2].x = layer.shakeBaseX + offset + w;
    }
    shook = true;
  }
  if ((layer.flags & LF_SHAKE_Y) && k >= layer.shakeCounter) {
    if (ShakeOffset(layer.shakeAmplitudeY, &offset)) {
      layer.vertices[0].y = layer.vertices[1].y = layer.shakeBaseY + offset;
      layer.vertices[2].y = layer.vertices[3].y = layer.shakeBaseY + offset + h;
    }
    shook = true;
  }
  if (shook) layer.shakeCounter += 1;
  return false;
}

}  // namespace

void MO2DLayerControl::PrepareMotion(LayerInfo& layer) {
  uint32_t d = layer.endTime;
  float n = static_cast<float>(d / 16);
  if (layer.flags & LF_MOVE) {
    layer.stepX = layer.targetX - layer.x;
    layer.stepY = layer.targetY - layer.y;
    if (d >= 16) {
      layer.stepX /= n;
      layer.stepY /= n;
    }
  }
  if (layer.flags & LF_ALPHA) {
    layer.alphaStep = layer.alphaTarget - layer.alpha;
    if (layer.alphaStep != 0 && d >= 16) layer.alphaStep /= n;
  }
  if (layer.flags & LF_ZOOM) {
    layer.zoomStep = layer.zoomTarget - layer.zoom;
    if (d >= 16) layer.zoomStep /= n;
  }
  uint32_t now = GraphicsNow();
  if (layer.flags & LF_DELAY) {
    layer.startAt = now + layer.startAt;
  } else if (layer.flags != 0) {
    layer.startTime = now;
    layer.endTime = now + d;
  } else {
    layer.startTime = layer.endTime = layer.startAt = 0;
  }
}

void MO2DLayerControl::AnimateLayer(int32_t id) {
  LayerInfo* found = GetLayer(id);
  if (found == nullptr) return;
  LayerInfo& layer = *found;
  float ticks = g_graSystem.GetFrameTicks();
  uint32_t now = GraphicsNow();
  if (layer.flags & LF_DELAY) {
    if (now < layer.startAt) return;
    layer.startTime = now;
    layer.endTime += layer.startTime;
    layer.flags &= ~LF_DELAY;
    layer.visible = 1;
  }
  if (layer.flags & LF_ACCEL_MOVE) {
    for (int32_t i = 0; i < static_cast<int32_t>(ticks); ++i) {
      AccelerateStep(layer);
      if (layer.arrivedX && layer.arrivedY) {
        layer.flags &= ~LF_ACCEL_MOVE;
        break;
      }
    }
  }
  if (layer.flags & LF_MOVE) Move(layer, ticks);
  if (layer.flags & LF_COLOR_ONCE) CycleColor(layer, now, false);
  if (layer.flags & LF_COLOR_LOOP) CycleColor(layer, now, true);
  layer.flags &= ~LF_HOLD;
  if (layer.flags & LF_ALPHA) Fade(layer, ticks, id);
  if (layer.flags & LF_ZOOM) Zoom(layer, ticks);
  // Rotations end by time unless endless; the last frame still turns.
  bool rotationOver = now >= layer.endTime && !(layer.flags & LF_ENDLESS);
  if (layer.flags & LF_ROTATE_SCREEN) {
    if (rotationOver) layer.flags &= ~LF_ROTATE_SCREEN;
    Rotate(layer, kScreenPivotX, kScreenPivotY, layer.angleStep);
  }
  if (layer.flags & LF_CIRCLE) Circle(layer, ticks);
  if (layer.flags & LF_SPIN) {
    if (rotationOver) layer.flags &= ~LF_SPIN;
    Rotate(layer, layer.x + static_cast<float>(layer.width) / 2, layer.y + static_cast<float>(layer.height) / 2,
           -layer.angleStep);
  }
  // The save data's record of the last shake is zeroed by the owner of the hook.
  if ((layer.flags & LF_SHAKE) && Shake(layer, ticks) && shakeEnded_) shakeEnded_();
}

void MO2DLayerControl::FinishGroupFades(int32_t group) {
  ForEachWritten([&](int32_t id, LayerInfo& layer) {
    if (layer.group != group || !layer.inUse || layer.flags == 0) return;
    if (layer.flags & LF_DELAY) {
      layer.flags &= ~LF_DELAY;
      layer.visible = 1;
    }
    if (layer.flags & LF_ALPHA) {
      layer.alpha = layer.alphaTarget;
      Fade(layer, 0, id);
    }
  });
}
