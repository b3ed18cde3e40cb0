#pragma once
// The seam between the character slots and the animated-character player: a slot that shows
// a motion file (".psb") holds one player, made by the factory the program registers. Until
// a factory is registered, motion files are not shown (the slot stays empty).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ColorFilter.h"
#include "platform/gfx.h"

class CharacterPlayer {
 public:
  virtual ~CharacterPlayer() = default;
  // Times are in 60-Hz frames; easing as the script gives it (0 = linear).
  virtual void SetCoord(float x, float y, float frames, float easing) = 0;
  virtual void SetScale(float scale, float frames, float easing) = 0;
  virtual void SetVariable(const std::string& name, float value, float frames, float easing) = 0;
  virtual void SetFlag(bool on) = 0;
  // Advances the running transitions by frames; Finish jumps them to their ends.
  virtual void Progress(float frames) = 0;
  virtual void Finish() = 0;
  // Draws the character into the device's current render target.
  virtual void Render(platform::GraphicsDevice* device) = 0;
};

// Makes a player from a motion file's bytes, with the colour filter (null: none) applied to
// its pictures; null when the bytes are no motion file.
using CharacterPlayerFactory = std::unique_ptr<CharacterPlayer> (*)(const std::vector<uint8_t>& image,
                                                                    const ColorFilterParam* filter);
