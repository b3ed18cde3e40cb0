#pragma once
// Small motion models for the tests: a body, a head on it that "head_slant" turns about its
// bottom centre, and a mouth on the head whose frame "face_talk" switches.
#include <cstdint>
#include <string>
#include <vector>

#include "emote/MotionModel.h"

namespace testsupport {

// Colours as 0xAARRGGBB.
constexpr uint32_t kBodyColour = 0xFF2040C0, kHeadColour = 0xFFE03020, kMouthClosed = 0xFF106010,
                   kMouthOpen = 0xFFF0E040;

inline void FillAtlas(emote::MotionModel* m, const emote::Frame& f, uint32_t argb) {
  for (uint32_t y = f.y; y < f.y + f.height; ++y)
    for (uint32_t x = f.x; x < f.x + f.width; ++x) {
      uint8_t* p = m->pixels.data() + (size_t(y) * m->atlasWidth + x) * 4;
      p[0] = uint8_t(argb), p[1] = uint8_t(argb >> 8), p[2] = uint8_t(argb >> 16), p[3] = uint8_t(argb >> 24);
    }
}

// Body 40 x 40 with its pivot at its centre; head 20 x 60 standing on the body's top edge,
// pivot at its bottom centre; mouth 10 x 10 centred 20 pixels above the head's pivot.
inline emote::MotionModel ThreePartModel() {
  using emote::Property;
  emote::MotionModel m;
  m.atlasWidth = 128, m.atlasHeight = 64;
  m.pixels.assign(size_t(m.atlasWidth) * m.atlasHeight * 4, 0);
  m.frames = {{0, 0, 40, 40}, {44, 0, 20, 60}, {68, 0, 10, 10}, {82, 0, 10, 10}};
  const uint32_t colours[] = {kBodyColour, kHeadColour, kMouthClosed, kMouthOpen};
  for (size_t i = 0; i < m.frames.size(); ++i) FillAtlas(&m, m.frames[i], colours[i]);
  emote::Part body{"body", -1, 0, 1, 20, 20, 0, 0, 1, 0};
  emote::Part head{"head", 0, 1, 1, 10, 60, 0, -20, 1, 1};
  emote::Part mouth{"mouth", 1, 2, 2, 5, 5, 0, -20, 1, 2};
  m.parts = {body, head, mouth};
  m.variables = {{"head_slant", 0, 0}, {"face_talk", 0, 0}};
  m.keys = {{-90, -90}, {90, 90}, {0, 0}, {1, 1}};
  m.bindings = {{0, 1, Property::Rotate, 0, 2}, {1, 2, Property::Frame, 2, 2}};
  return m;
}

inline std::vector<uint8_t> MotionBytes(const emote::MotionModel& model) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!emote::WriteMotion(model, &bytes, &error)) bytes.clear();
  return bytes;
}

}  // namespace testsupport
