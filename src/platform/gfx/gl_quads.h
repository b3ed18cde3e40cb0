#pragma once
// Drawing of pre-transformed quads: a shader that maps Direct3D's pixel-centre convention
// onto OpenGL's, modulates the vertex colour by the texture and applies the alpha test, and
// a batch that gathers consecutive quads of one texture and state into a single draw call.
// The batch has a fixed capacity and never allocates while drawing.
#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gfx.h"

namespace platform {

// The shader-side part of the render state.
struct QuadShading {
  bool alphaTest = false;
  uint32_t alphaFunc = CMP_ALWAYS;
  uint32_t alphaRef = 0;
  bool flat = false;
  uint32_t colorOp = TOP_MODULATE, alphaOp = TOP_MODULATE;
  bool linearFilter = false;  // for textures sampled from a buffer (a 2D texture's sampler filters)

  // True when a quad whose four vertices have alpha 0 cannot touch the target: its alpha
  // comes out 0 (the diffuse alone, or modulating the texture) and the alpha test refuses 0,
  // so every pixel is discarded, with its depth and stencil. Layers kept in place while they
  // are faded out are such quads; leaving them out saves a software renderer their fill.
  bool DiscardsTransparentVertices() const;
  // The alpha test on an 8-bit alpha, as the shader makes it.
  bool PassesAlpha(uint32_t alpha) const;
  // The colour (ARGB) every pixel of an untextured quad gets from vertices of this colour.
  uint32_t UntexturedColour(uint32_t vertexColour) const;
};

// Whether the quad, placed in Direct3D's convention, is a rectangle whose two triangles cover
// every pixel of a target of this size.
bool QuadCoversTarget(const TLVertex quad[4], int width, int height);
// Whether the quad puts every pixel on the centre of a texel of a texture of this size, none
// wrapped: an upright rectangle drawing the texels 1:1.
bool TexelExact(const TLVertex quad[4], int width, int height);

// The sizes of the device's textures, and which of them keep their texels in a buffer object,
// sampled by index (`texelFetch`): a writer maps such a buffer and its pixels are drawn from
// there, with no copy into a texture; the shader filters and wraps them as the sampler does
// a 2D texture.
class TextureSizes {
 public:
  struct Size {
    int width = 0, height = 0;
    bool buffer = false;
  };
  void Add(GLuint name, int width, int height, bool buffer) { sizes_[name] = Size{width, height, buffer}; }
  void Remove(GLuint name) { sizes_.erase(name); }
  // Null for a name that is no texture of the device.
  const Size* Find(GLuint name) const {
    auto found = sizes_.find(name);
    return found == sizes_.end() ? nullptr : &found->second;
  }

 private:
  std::unordered_map<GLuint, Size> sizes_;
};

class QuadBatch {
 public:
  // Compiles the shader and makes the buffers; false when the driver refuses. Textures are
  // sampled through `sampler` (the device's filter states) on unit 0, or point-sampled when
  // every quad of a batch draws its texels 1:1 (the same pixels, a fraction of a software
  // renderer's filtering work); buffer textures as `sizes` tells.
  bool Start(const TextureSizes* sizes, GLuint sampler);
  void Stop();

  // Adds a quad; a change of texture (or a full batch) draws what was gathered first.
  void Add(GLuint texture, const TLVertex quad[4]);
  // Draws what was gathered. Called before any state, target or texture change and before
  // anything reads or shows the target.
  void Flush();
  void SetShading(const QuadShading& shading) { shading_ = shading; }
  const QuadShading& Shading() const { return shading_; }
  void SetTargetSize(int width, int height);
  uint64_t DrawCalls() const { return drawCalls_; }

 private:
  static constexpr size_t kMaxQuads = 4096;  // 16384 vertices: 16-bit indices suffice

  struct Program {
    GLuint name = 0;
    GLint targetSizeAt = -1, alphaRefAt = -1, bufferSizeAt = -1;
  };
  // Buffer textures are sampled with the filter the shading asks for, or, when every quad
  // of the batch puts its pixels on texel centres, one texel a pixel (as 2D ones then are).
  enum class Texturing { None, Texture2D, Buffer, BufferTexelExact };
  // The shading states a program is made for, and that program (made on first use; null when
  // the driver refuses it).
  uint32_t ProgramKey(Texturing texturing) const;
  const Program* ProgramFor(uint32_t key);

  const TextureSizes* sizes_ = nullptr;
  GLuint sampler_ = 0, exactSampler_ = 0, boundSampler_ = 0;
  GLuint vertexShader_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  std::unordered_map<uint32_t, Program> programs_;
  std::vector<TLVertex> pending_;
  GLuint pendingTexture_ = 0;
  std::optional<TextureSizes::Size> pendingSize_;  // of the gathered quads' texture, when it has one
  bool pendingTexelExact_ = false;
  QuadShading shading_;
  float targetWidth_ = 1, targetHeight_ = 1;
  uint64_t drawCalls_ = 0;
};

}  // namespace platform
