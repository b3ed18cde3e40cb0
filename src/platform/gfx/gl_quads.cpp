#include "platform/gfx/gl_quads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

namespace {

// Buffer textures are bound on a unit of their own: a unit's sampler2D and samplerBuffer
// uniforms may not share it.
constexpr GLint kBufferUnit = 1;

// Direct3D puts pixel centres on whole coordinates, OpenGL on halves: adding 0.5 makes a
// picture drawn 1:1 at x - 0.5 texel-exact. Targets are stored top row first, so y grows
// with OpenGL's window y. Flat shading takes the colour Direct3D takes for a fan: the second
// vertex of each triangle (the indices below put it last, OpenGL's provoking vertex).
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 targetSize;
flat out vec4 flatColor;
out vec4 smoothColor;
out vec2 texCoord;
void main() {
  gl_Position = vec4((position.x + 0.5) / targetSize.x * 2.0 - 1.0, (position.y + 0.5) / targetSize.y * 2.0 - 1.0,
                     position.z * 2.0 - 1.0, 1.0);
  flatColor = color;
  smoothColor = color;
  texCoord = uv;
}
)";

// Texture stage 0 (MODULATE, SELECTARG1 = texture, SELECTARG2 = diffuse) and the alpha test
// compared on 8-bit values as Direct3D compares them. Each combination of the shading states
// is a program of its own, the states compiled in as constants (kFragmentStates): a software
// rasteriser then runs only the operations the state needs for every pixel, instead of all
// of them masked.
constexpr const char* kFragmentStates = R"(#version 330 core
const bool textured = %s;
const bool fromBuffer = %s;
const bool texelExact = %s;
const bool bufferLinear = %s;
const bool flatShading = %s;
const bool alphaTest = %s;
const int alphaFunc = %u;
const int colorOp = %u;
const int alphaOp = %u;
)";
constexpr const char* kFragmentShader = R"(
flat in vec4 flatColor;
in vec4 smoothColor;
in vec2 texCoord;
uniform sampler2D picture;
uniform samplerBuffer pictureBuffer;
uniform ivec2 bufferSize;
uniform int alphaRef;
out vec4 fragment;
// A texel of a buffer texture inside it; the buffer holds the engine's B, G, R, A bytes.
vec4 BufferTexelAt(ivec2 p) { return texelFetch(pictureBuffer, p.y * bufferSize.x + p.x).bgra; }
// Any texel, wrapped as the sampler wraps (Direct3D's WRAP).
vec4 BufferTexel(ivec2 p) { return BufferTexelAt(ivec2(mod(vec2(p), vec2(bufferSize)))); }
// A buffer texture sampled as the sampler samples a 2D texture. A quad that puts each pixel on
// a texel's centre (a picture drawn 1:1) takes that texel alone: filtering gives the same.
vec4 SampleBuffer(vec2 uv) {
  if (texelExact) return BufferTexelAt(ivec2(uv * vec2(bufferSize)));
  vec2 at = uv * vec2(bufferSize) - 0.5;
  if (!bufferLinear) return BufferTexel(ivec2(floor(at + 0.5)));
  ivec2 p = ivec2(floor(at));
  vec2 f = at - floor(at);
  return mix(mix(BufferTexel(p), BufferTexel(p + ivec2(1, 0)), f.x),
             mix(BufferTexel(p + ivec2(0, 1)), BufferTexel(p + ivec2(1, 1)), f.x), f.y);
}
vec4 Stage(int op, vec4 texel, vec4 diffuse) {
  if (op == 2) return texel;
  if (op == 3) return diffuse;
  return texel * diffuse;
}
bool Passes(int a) {
  if (alphaFunc == 1) return false;
  if (alphaFunc == 2) return a < alphaRef;
  if (alphaFunc == 3) return a == alphaRef;
  if (alphaFunc == 4) return a <= alphaRef;
  if (alphaFunc == 5) return a > alphaRef;
  if (alphaFunc == 6) return a != alphaRef;
  if (alphaFunc == 7) return a >= alphaRef;
  return true;
}
void main() {
  vec4 diffuse = flatShading ? flatColor : smoothColor;
  vec4 texel = !textured ? vec4(1.0) : fromBuffer ? SampleBuffer(texCoord) : texture(picture, texCoord);
  vec4 c = vec4(Stage(colorOp, texel, diffuse).rgb, Stage(alphaOp, texel, diffuse).a);
  if (alphaTest && !Passes(int(c.a * 255.0 + 0.5))) discard;
  fragment = c;
}
)";

GLuint Compile(GLenum kind, const char* source, const char* body = "") {
  GLuint shader = glCreateShader(kind);
  const char* parts[] = {source, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The stage's operation as the shader tells them apart: 2 and 3 select, any other modulates.
uint32_t StageOp(uint32_t op) { return op == 2 || op == 3 ? op : TOP_MODULATE; }

}  // namespace

bool QuadShading::PassesAlpha(uint32_t alpha) const {
  if (!alphaTest) return true;
  const uint32_t ref = alphaRef & 0xFF;
  switch (alphaFunc & 0xFF) {
    case CMP_NEVER: return false;
    case CMP_LESS: return alpha < ref;
    case CMP_EQUAL: return alpha == ref;
    case CMP_LESSEQUAL: return alpha <= ref;
    case CMP_GREATER: return alpha > ref;
    case CMP_NOTEQUAL: return alpha != ref;
    case CMP_GREATEREQUAL: return alpha >= ref;
    default: return true;
  }
}

bool QuadShading::DiscardsTransparentVertices() const {
  // With the texture's own alpha selected, the vertices' alpha does not decide.
  return StageOp(alphaOp) != 2 && !PassesAlpha(0);
}

uint32_t QuadShading::UntexturedColour(uint32_t vertexColour) const {
  // Without a texture the shader's texel is opaque white.
  const uint32_t rgb = StageOp(colorOp) == 2 ? 0xFFFFFFu : vertexColour & 0xFFFFFFu;
  const uint32_t alpha = StageOp(alphaOp) == 2 ? 0xFF000000u : vertexColour & 0xFF000000u;
  return alpha | rgb;
}

bool QuadCoversTarget(const TLVertex q[4], int width, int height) {
  // The fan's triangles (0, 1, 2) and (0, 2, 3) fill the rectangle when vertices 0 and 2 are
  // opposite corners and 1 and 3 the other two.
  const bool corners = (q[1].x == q[0].x && q[1].y == q[2].y && q[3].x == q[2].x && q[3].y == q[0].y) ||
                       (q[1].x == q[2].x && q[1].y == q[0].y && q[3].x == q[0].x && q[3].y == q[2].y);
  // Pixel centres lie on whole coordinates: the edges must reach half a pixel beyond them.
  return corners && std::min(q[0].x, q[2].x) <= -0.5f && std::min(q[0].y, q[2].y) <= -0.5f &&
         std::max(q[0].x, q[2].x) >= static_cast<float>(width) - 0.5f &&
         std::max(q[0].y, q[2].y) >= static_cast<float>(height) - 0.5f;
}

bool TexelExact(const TLVertex q[4], int width, int height) {
  // An upright rectangle (as in QuadCoversTarget) inside the texture, as many pixels as texels
  // on each side, its edges on pixel edges and its coordinates on texel edges.
  const bool upright = q[1].y == q[0].y && q[1].x == q[2].x && q[3].x == q[0].x && q[3].y == q[2].y;
  auto whole = [](float value) { return std::fabs(value - std::round(value)) < 1.0f / 256.0f; };
  auto exact = [&](float p0, float p1, float t0, float t1, int size) {
    return t0 >= 0 && t1 <= 1 && whole(p0 + 0.5f) && whole(t0 * size) && p1 > p0 &&
           std::fabs((p1 - p0) - (t1 - t0) * size) < 1.0f / 256.0f;
  };
  return upright && exact(q[0].x, q[2].x, q[0].u, q[2].u, width) && exact(q[0].y, q[2].y, q[0].v, q[2].v, height);
}

uint32_t QuadBatch::ProgramKey(Texturing texturing) const {
  uint32_t alphaFunc = shading_.alphaTest ? shading_.alphaFunc & 0xFF : 0;
  const bool buffer = texturing == Texturing::Buffer || texturing == Texturing::BufferTexelExact;
  const bool bufferLinear = texturing == Texturing::Buffer && shading_.linearFilter;
  return uint32_t{texturing != Texturing::None} | uint32_t{shading_.flat} << 1 | uint32_t{shading_.alphaTest} << 2 |
         uint32_t{buffer} << 3 | uint32_t{texturing == Texturing::BufferTexelExact} << 4 | uint32_t{bufferLinear} << 5 |
         alphaFunc << 8 | StageOp(shading_.colorOp) << 16 | StageOp(shading_.alphaOp) << 24;
}

const QuadBatch::Program* QuadBatch::ProgramFor(uint32_t key) {
  if (auto found = programs_.find(key); found != programs_.end()) return &found->second;
  char states[512];
  auto flag = [key](int bit) { return (key >> bit & 1) != 0 ? "true" : "false"; };
  std::snprintf(states, sizeof states, kFragmentStates, flag(0), flag(3), flag(4), flag(5), flag(1), flag(2),
                key >> 8 & 0xFF, key >> 16 & 0xFF, key >> 24 & 0xFF);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, states, kFragmentShader);
  if (fragment == 0) return nullptr;
  Program program;
  program.name = glCreateProgram();
  glAttachShader(program.name, vertexShader_);
  glAttachShader(program.name, fragment);
  glLinkProgram(program.name);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program.name);
    return nullptr;
  }
  glUseProgram(program.name);
  glUniform1i(glGetUniformLocation(program.name, "picture"), 0);
  glUniform1i(glGetUniformLocation(program.name, "pictureBuffer"), kBufferUnit);
  program.targetSizeAt = glGetUniformLocation(program.name, "targetSize");
  program.alphaRefAt = glGetUniformLocation(program.name, "alphaRef");
  program.bufferSizeAt = glGetUniformLocation(program.name, "bufferSize");
  return &programs_.emplace(key, program).first->second;
}

bool QuadBatch::Start(const TextureSizes* sizes, GLuint sampler) {
  sizes_ = sizes;
  sampler_ = boundSampler_ = sampler;
  glGenSamplers(1, &exactSampler_);
  glSamplerParameteri(exactSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(exactSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  vertexShader_ = Compile(GL_VERTEX_SHADER, kVertexShader);
  // The programs of the first state, textured and plain, tell whether the driver takes them.
  if (vertexShader_ == 0 || ProgramFor(ProgramKey(Texturing::Texture2D)) == nullptr ||
      ProgramFor(ProgramKey(Texturing::None)) == nullptr)
    return false;

  // Each quad is the fan's two triangles (0, 1, 2) and (0, 2, 3), each rotated so that
  // the vertex Direct3D's flat shading takes comes last.
  std::vector<uint16_t> indices(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {static_cast<uint16_t>(b + 2), b, static_cast<uint16_t>(b + 1),
                              static_cast<uint16_t>(b + 3), b, static_cast<uint16_t>(b + 2)};
    for (size_t i = 0; i < 6; ++i) indices[q * 6 + i] = quad[i];
  }
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(TLVertex)), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  GLsizei stride = sizeof(TLVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, x)));
  glEnableVertexAttribArray(1);
  // ARGB in a little-endian word is the byte order B, G, R, A.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(TLVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TLVertex, u)));
  pending_.reserve(kMaxQuads * 4);
  return glGetError() == GL_NO_ERROR;
}

void QuadBatch::Stop() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  for (const auto& [key, program] : programs_) glDeleteProgram(program.name);
  programs_.clear();
  glDeleteShader(vertexShader_);
  glDeleteSamplers(1, &exactSampler_);
  vertexBuffer_ = indexBuffer_ = vertexShader_ = exactSampler_ = 0;
}

void QuadBatch::SetTargetSize(int width, int height) {
  Flush();
  targetWidth_ = static_cast<float>(width);
  targetHeight_ = static_cast<float>(height);
}

void QuadBatch::Add(GLuint texture, const TLVertex quad[4]) {
  if (!pending_.empty() && (texture != pendingTexture_ || pending_.size() == kMaxQuads * 4)) Flush();
  if (pending_.empty()) {
    const TextureSizes::Size* size = texture != 0 && sizes_ != nullptr ? sizes_->Find(texture) : nullptr;
    pendingSize_ = size != nullptr ? std::optional(*size) : std::nullopt;
    pendingTexelExact_ = pendingSize_.has_value();
  }
  pendingTexture_ = texture;
  if (pendingTexelExact_) pendingTexelExact_ = TexelExact(quad, pendingSize_->width, pendingSize_->height);
  pending_.insert(pending_.end(), quad, quad + 4);
}

void QuadBatch::Flush() {
  if (pending_.empty()) return;
  const bool buffer = pendingSize_.has_value() && pendingSize_->buffer;
  const Texturing texturing = pendingTexture_ == 0 ? Texturing::None
                              : !buffer            ? Texturing::Texture2D
                              : pendingTexelExact_ ? Texturing::BufferTexelExact
                                                   : Texturing::Buffer;
  const Program* program = ProgramFor(ProgramKey(texturing));
  if (program == nullptr) {  // a driver that took the first programs refuses another: nothing to draw with
    pending_.clear();
    return;
  }
  glUseProgram(program->name);
  glUniform2f(program->targetSizeAt, targetWidth_, targetHeight_);
  glUniform1i(program->alphaRefAt, static_cast<GLint>(shading_.alphaRef & 0xFF));
  if (buffer) {
    glUniform2i(program->bufferSizeAt, pendingSize_->width, pendingSize_->height);
    glActiveTexture(GL_TEXTURE0 + kBufferUnit);
    glBindTexture(GL_TEXTURE_BUFFER, pendingTexture_);
    glActiveTexture(GL_TEXTURE0);  // the unit every other texture use expects
  } else {
    glBindTexture(GL_TEXTURE_2D, pendingTexture_);
    const GLuint sampler = pendingTexelExact_ ? exactSampler_ : sampler_;
    if (sampler != boundSampler_) glBindSampler(0, boundSampler_ = sampler);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A fresh store with the vertices in one call: the driver never waits for the previous
  // draw to finish with the old one.
  GLsizeiptr bytes = static_cast<GLsizeiptr>(pending_.size() * sizeof(TLVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, pending_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pending_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
  pending_.clear();
}

}  // namespace platform
