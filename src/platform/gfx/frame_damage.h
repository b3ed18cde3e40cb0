#pragma once
// Which part of the back buffer a frame has to draw again. The back buffer keeps the picture
// that the last drawn frame made; a frame that repeats that drawing except for a few quads
// (an animated cursor, a blinking mark) or for quads whose texture changed (a movie picture)
// only needs the pixels under those quads drawn again, the rest of the picture stays. On a
// software renderer this is the difference between a waiting game costing a core or
// almost nothing.
#include <cstdint>
#include <vector>

#include "platform/gfx/held_frame.h"
#include "platform/window.h"

namespace platform {

struct FrameDamage {
  enum class Kind : uint8_t {
    Unchanged,  // the frame draws the picture the back buffer already holds
    Area,   // only the pixels of `area` can differ
    Whole,  // the whole picture is drawn again
  };
  Kind kind = Kind::Whole;
  Rect area{};  // left and top inclusive, right and bottom exclusive; inside the back buffer
};

// `shown`: the commands that drew the picture in the back buffer; `next`: the new frame's
// commands, in the same states to begin with; `changedTextures`: the OpenGL names of textures
// whose pixels changed since the picture was drawn. Quads and clears are compared with the
// render states each is drawn in; quads that come, go or change are drawn again in their
// area; a frame whose clears differ is drawn whole.
FrameDamage FindFrameDamage(const std::vector<HeldCommand>& shown, const std::vector<HeldCommand>& next,
                            const std::vector<uint32_t>& changedTextures, int width, int height);

}  // namespace platform
