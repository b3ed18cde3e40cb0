#pragma once
// The drawing of one back-buffer frame, kept back from OpenGL until the device knows whether
// the frame changes the picture. A frame that repeats the picture on screen then costs the
// driver nothing: drawing handed to OpenGL stays queued in it until something waits for it,
// and software renderers work through every queued frame at that point (at the latest when
// the context goes, at the end of the program).
#include <cstdint>
#include <vector>

#include "platform/gfx.h"

namespace platform {

struct HeldCommand {
  enum class Kind : uint8_t { Clear, State, Quad };
  Kind kind;
  uint32_t first = 0;   // Clear: flags; State: the state; Quad: the OpenGL texture
  uint32_t second = 0;  // Clear: colour; State: its value
  float z = 0;          // Clear: depth
  uint32_t stencil = 0;
  // Quad: the render states it is drawn in (a hash of all of them), so that two frames can be
  // compared whichever state changes brought each quad to its states. Clears use no state.
  uint64_t states = 0;
  TLVertex quad[4]{};
};

class HeldFrame {
 public:
  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    HeldCommand& c = Next(HeldCommand::Kind::Clear);
    c.first = flags;
    c.second = color;
    c.z = z;
    c.stencil = stencil;
  }
  void State(RenderState state, uint32_t value) {
    HeldCommand& c = Next(HeldCommand::Kind::State);
    c.first = static_cast<uint32_t>(state);
    c.second = value;
  }
  void Quad(uint32_t texture, const TLVertex quad[4], uint64_t states) {
    HeldCommand& c = Next(HeldCommand::Kind::Quad);
    c.states = states;
    c.first = texture;
    for (int i = 0; i < 4; ++i) c.quad[i] = quad[i];
  }

  const std::vector<HeldCommand>& Commands() const { return commands_; }
  // Whether a held quad draws the texture (an OpenGL name).
  bool Uses(uint32_t texture) const {
    for (const HeldCommand& c : commands_)
      if (c.kind == HeldCommand::Kind::Quad && c.first == texture) return true;
    return false;
  }
  // Whether giving the commands to OpenGL would change the back buffer's colours (a quad or
  // a clear of the picture), not only its depth, stencil or the render states.
  bool ChangesPicture() const {
    for (const HeldCommand& c : commands_)
      if (c.kind == HeldCommand::Kind::Quad || (c.kind == HeldCommand::Kind::Clear && (c.first & CLEAR_TARGET)))
        return true;
    return false;
  }
  // Moves the commands into `kept` (the drawing of the picture now shown) and starts empty.
  void MoveInto(std::vector<HeldCommand>& kept) {
    kept.swap(commands_);
    commands_.clear();
  }
  // Forgets the commands; their storage is kept for the next frame.
  void Drop() { commands_.clear(); }

 private:
  HeldCommand& Next(HeldCommand::Kind kind) {
    commands_.push_back(HeldCommand{kind});
    return commands_.back();
  }

  std::vector<HeldCommand> commands_;
};

}  // namespace platform
