#pragma once
// A motion file (.psb) in memory: a 2D puppet of parts cut from one picture atlas, their
// pivots and parents, and the bindings that let named variables move, rotate, scale, fade or
// switch the frame of parts along key values. The byte layout is described in README.md;
// ParseMotion and WriteMotion are its only reader and writer.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace emote {

// What a binding drives on its part.
enum class Property : uint16_t {
  MoveX = 0,    // pixels added to the part's x
  MoveY = 1,    // pixels added to the part's y
  Rotate = 2,   // degrees added, clockwise on screen
  Scale = 3,    // factor multiplied
  Opacity = 4,  // factor multiplied
  Frame = 5,    // frame index (keys as steps)
  Count
};

// The properties' names in descriptions and listings, in Property order.
inline constexpr const char* kPropertyNames[] = {"move_x", "move_y", "rotate", "scale", "opacity", "frame"};
static_assert(std::size(kPropertyNames) == static_cast<size_t>(Property::Count));

// A rectangle of the atlas: one picture of a part.
struct Frame {
  uint32_t x = 0, y = 0, width = 0, height = 0;
};

struct Part {
  std::string name;
  int32_t parent = -1;  // an earlier part, or -1
  uint32_t firstFrame = 0, frameCount = 1;
  float pivotX = 0, pivotY = 0;  // in the frame's pixels
  float x = 0, y = 0;            // the pivot in the parent's space (the parent's pivot is 0, 0)
  float opacity = 1;
  int32_t drawOrder = 0;  // lower first; equal orders keep part order
};

struct Variable {
  std::string name;
  float initial = 0;
  // Above 0: the variable runs by itself, one unit a frame, from 0 up to this and round again
  // (blinks and breathing keyed on it repeat).
  float cycle = 0;
};

struct Key {
  float input = 0, output = 0;
};

struct Binding {
  uint32_t variable = 0, part = 0;
  Property property = Property::MoveX;
  uint32_t firstKey = 0, keyCount = 0;
};

struct MotionModel {
  uint32_t atlasWidth = 0, atlasHeight = 0;
  std::vector<uint8_t> pixels;  // atlasWidth * atlasHeight pixels of B, G, R, A, top row first
  std::vector<Part> parts;
  std::vector<Frame> frames;
  std::vector<Variable> variables;
  std::vector<Binding> bindings;
  std::vector<Key> keys;
};

// Limits a file must keep.
constexpr uint32_t kMaxAtlasSide = 4096;
constexpr uint32_t kMaxParts = 4096;
constexpr uint32_t kMaxNameBytes = 255;

// Reads a motion file whole, checking every count, offset, index and value against the bytes
// present. False with a reason in error (when given) for a damaged file.
bool ParseMotion(const uint8_t* data, size_t size, MotionModel* model, std::string* error);
// The bytes of a motion file. False with a reason when the model breaks a rule ParseMotion
// checks (so what is written can always be read back).
bool WriteMotion(const MotionModel& model, std::vector<uint8_t>* out, std::string* error);
// Where the atlas pixels of a motion file image lie, after checking its header: false for a
// damaged image.
bool FindMotionPixels(const uint8_t* data, size_t size, size_t* offset, size_t* byteCount);

}  // namespace emote
