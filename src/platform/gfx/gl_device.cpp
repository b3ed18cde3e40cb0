// The graphics device over OpenGL 3.3 core: an off-screen back buffer (colour texture plus
// depth-stencil render buffer) that Present scales into the window. Every target (back
// buffer, render-target textures) is stored top row first, as the engine reads them; Present
// turns the picture over for the window.
#include <epoxy/gl.h>

#include <array>
#include <cstring>

#include "platform/gfx.h"
#include "platform/gfx/frame_damage.h"
#include "platform/gfx/frame_pacer.h"
#include "platform/gfx/gl_quads.h"
#include "platform/gfx/gl_texture.h"
#include "platform/gfx/held_frame.h"
#include "platform/host/sdl_video.h"
#include "platform/host.h"
#include "platform/window/automation.h"
#include "platform/window/sdl_window.h"

namespace platform {

namespace {

GLenum BlendFactor(uint32_t d3dBlend) {
  switch (d3dBlend) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

GLenum CompareFunc(uint32_t d3dCompare) {
  switch (d3dCompare) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum StencilOp(uint32_t d3dOp) {
  switch (d3dOp) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// A running 64-bit hash of the drawing of a frame (FNV-1a over 32-bit words).
uint64_t Mix(uint64_t hash, uint32_t word) { return (hash ^ word) * 0x100000001b3ull; }
constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

bool AllVerticesTransparent(const TLVertex quad[4]) {
  for (int i = 0; i < 4; ++i)
    if ((quad[i].color >> 24) != 0) return false;
  return true;
}

void SetEnabled(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

class GlDevice final : public GraphicsDevice {
 public:
  GlDevice(Window* window, SDL_GLContext context) : window_(window), context_(context) {
    // Direct3D's initial states where they matter to OpenGL.
    states_[static_cast<size_t>(RenderState::ZEnable)] = 1;
    states_[static_cast<size_t>(RenderState::ZWriteEnable)] = 1;
    states_[static_cast<size_t>(RenderState::CullMode)] = 3;
    states_[static_cast<size_t>(RenderState::SrcBlend)] = 2;
    states_[static_cast<size_t>(RenderState::DestBlend)] = 1;
    states_[static_cast<size_t>(RenderState::AlphaFunc)] = CMP_ALWAYS;
    states_[static_cast<size_t>(RenderState::ShadeMode)] = 2;  // Gouraud
    states_[static_cast<size_t>(RenderState::ColorOp)] = TOP_MODULATE;
    states_[static_cast<size_t>(RenderState::AlphaOp)] = 2;  // select the texture
    states_[static_cast<size_t>(RenderState::MagFilter)] = FILTER_POINT;
    states_[static_cast<size_t>(RenderState::MinFilter)] = FILTER_POINT;
    states_[static_cast<size_t>(RenderState::StencilFunc)] = CMP_ALWAYS;
    states_[static_cast<size_t>(RenderState::StencilMask)] = 0xFFFFFFFF;
    states_[static_cast<size_t>(RenderState::StencilWriteMask)] = 0xFFFFFFFF;
    states_[static_cast<size_t>(RenderState::StencilFail)] = STENCILOP_KEEP;
    states_[static_cast<size_t>(RenderState::StencilZFail)] = STENCILOP_KEEP;
    states_[static_cast<size_t>(RenderState::StencilPass)] = STENCILOP_KEEP;
    HashStates();
  }

  ~GlDevice() override {
    DriverAllocationScope driverCaches;
    SDL_GL_MakeCurrent(window_->sdl, context_);
    held_.Drop();
    batch_.Stop();
    glDeleteSamplers(1, &sampler_);
    shared_->alive = false;  // textures freed later have nothing left to delete
    ReleaseBackBuffer();
    SDL_GL_DeleteContext(context_);
  }

  bool Start(const PresentParameters& parameters, std::string* error) {
    if (epoxy_gl_version() < 33) {
      *error = "OpenGL 3.3 is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10) + ")";
      return false;
    }
    SDL_GL_SetSwapInterval(1);
    glGenVertexArrays(1, &vertexArray_);  // a core profile draws only with one bound
    glBindVertexArray(vertexArray_);
    if (!MakeBackBuffer(parameters.backBufferWidth, parameters.backBufferHeight)) {
      *error = "the graphics driver cannot make a 24-bit depth, 8-bit stencil back buffer";
      return false;
    }
    ApplyWindowMode(parameters.windowed);
    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);  // Direct3D's WRAP addressing
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (!batch_.Start(&shared_->textureSizes, sampler_)) {
      *error = "the graphics driver cannot compile the drawing shader";
      return false;
    }
    batch_.SetTargetSize(width_, height_);
    // A window without a back buffer of its own keeps what was last shown in it.
    GLint drawFrameBuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFrameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLboolean doubleBuffered = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFrameBuffer));
    windowKeepsPicture_ = doubleBuffered == GL_FALSE;
    shared_->finishDrawingWith = [this](GLuint texture) { FinishDrawingWith(texture); };
    glStates_ = states_;
    for (size_t i = 0; i < states_.size(); ++i) ApplyState(static_cast<RenderState>(i));
    return true;
  }

  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override {
    if (holding_) {
      held_.Clear(flags, color, z, stencil);
      uint32_t zBits = 0;
      std::memcpy(&zBits, &z, sizeof zBits);
      frameHash_ = Mix(Mix(Mix(Mix(frameHash_, 0x40000000u | flags), color), zBits), stencil);
      return;
    }
    if (flags & CLEAR_TARGET) MarkTargetChanged();
    ClearNow(flags, color, z, stencil);
  }

  bool BeginScene() override {
    if (inScene_) return false;
    inScene_ = true;
    SetRenderTarget(nullptr);
    return true;
  }

  bool EndScene() override {
    if (!inScene_) return false;
    SettleHeldFrame();
    batch_.Flush();
    inScene_ = false;
    return true;
  }

  bool Present() override {
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_->sdl, &drawableWidth, &drawableHeight);
    SettleHeldFrame();
    batch_.Flush();
    if (std::string shot = TakeScreenshotRequest(); !shot.empty()) {
      int w = 0, h = 0;
      std::vector<uint8_t> pixels = ReadBackBuffer(&w, &h);
      if (!SavePicturePng(shot, w, h, pixels.data(), w * 4)) Trace("screenshot not saved: " + shot);
    }
    // A picture that has not changed and is still on screen is not shown again: a waiting
    // game then costs (nearly) nothing, which matters most on software renderers.
    bool changed = (!repeatsPicture_ && PictureChanged()) || pictureNotShown_;
    // Only the part drawn again needs showing, when the window still shows the rest.
    bool showPart = drawnPart_ && !backBufferTouched_ && !pictureChanged_ && !pictureNotShown_ &&
                    windowKeepsPicture_ && windowShowsPicture_ && !window_->needsRepaint &&
                    drawableWidth == shownDrawableWidth_ && drawableHeight == shownDrawableHeight_;
    drawnPart_ = false;
    // Drawing that went to the back buffer outside the held frame is not in the kept commands.
    if (backBufferTouched_) shownValid_ = false;
    previousFrameHash_ = frameHash_;
    frameHash_ = kHashSeed;
    shared_->ForgetTextureChanges();
    backBufferTouched_ = false;
    repeatsPicture_ = false;
    // The next frame's drawing waits until it is known to change the picture.
    holding_ = target_ == nullptr;
    if (!changed && !window_->needsRepaint) {
      // Drawing that did reach OpenGL this frame must not pile up in the driver.
      glFlush();
      if (paced_) pacer_.WaitForNextFrame();
      return true;
    }
    if (!paced_ && (frameNotDrawn_ || !pacer_.SlotOpen())) {
      // Shown at the next slot, whole, as the window misses this picture's changes.
      pictureNotShown_ = true;
      frameNotDrawn_ = false;
      glFlush();
      return true;
    }
    pictureNotShown_ = false;
    pictureChanged_ = false;
    window_->needsRepaint = false;
    Viewport view = FitScreen(drawableWidth, drawableHeight, width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    bool oneToOne = view.width == width_ && view.height == height_;
    showPart = showPart && oneToOne;
    if (!showPart && (view.width != drawableWidth || view.height != drawableHeight)) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);  // the letterbox bars
    }
    {
      DriverAllocationScope driverCaches;  // the driver builds its blit shaders on first use
      // Turned over: the back buffer's first row is the top of the picture.
      Rect from = showPart ? drawnArea_ : Rect{0, 0, width_, height_};
      int bottom = view.y + view.height;
      glBlitFramebuffer(from.left, from.top, from.right, from.bottom, view.x + from.left, bottom - from.top,
                        view.x + from.right, bottom - from.bottom, GL_COLOR_BUFFER_BIT,
                        oneToOne ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_->sdl);
    lastShown_ = std::chrono::steady_clock::now();
    windowShowsPicture_ = true;
    shownDrawableWidth_ = drawableWidth;
    shownDrawableHeight_ = drawableHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFrameBuffer());
    pacer_.WaitForNextFrame();
    return glGetError() != GL_OUT_OF_MEMORY;
  }

  void SetPaced(bool paced) override { paced_ = paced; }
  std::chrono::steady_clock::time_point LastShown() const override { return lastShown_; }

  bool Reset(const PresentParameters& parameters) override {
    FinishDrawing();
    inScene_ = false;
    target_ = nullptr;
    ApplyWindowMode(parameters.windowed);
    pictureChanged_ = true;
    shownValid_ = false;
    windowShowsPicture_ = false;
    if (parameters.backBufferWidth != width_ || parameters.backBufferHeight != height_) {
      ReleaseBackBuffer();
      if (!MakeBackBuffer(parameters.backBufferWidth, parameters.backBufferHeight)) return false;
    }
    batch_.SetTargetSize(width_, height_);
    return true;
  }

  // OpenGL keeps its objects through display changes; the device is never lost.
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }

  DeviceCaps GetCaps() const override {
    DeviceCaps caps;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps.maxTextureWidth = caps.maxTextureHeight = size;
    caps.powerOfTwoTexturesOnly = false;  // OpenGL 3 takes any size
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    caps.softwareRenderer = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                                         std::strstr(renderer, "Software"));
    return caps;
  }

  void SetRenderState(RenderState state, uint32_t value) override {
    if (state >= RenderState::Count || states_[static_cast<size_t>(state)] == value) return;
    states_[static_cast<size_t>(state)] = value;
    HashStates();
    frameHash_ = Mix(Mix(frameHash_, static_cast<uint32_t>(state) | 0x80000000u), value);
    if (holding_)
      held_.State(state, value);
    else
      SetStateNow(state, value);
  }

  uint32_t GetRenderState(RenderState state) const override {
    return state < RenderState::Count ? states_[static_cast<size_t>(state)] : 0;
  }

  std::unique_ptr<Texture> CreateTexture(int width, int height, int levels, uint32_t usage, Pool pool) override {
    return MakeTexture(width, height, levels, usage, pool, nullptr, 0);
  }

  std::unique_ptr<Texture> CreatePictureTexture(int width, int height, const uint8_t* pixels, int pitch) override {
    if (pixels == nullptr || pitch < width * 4) return nullptr;
    return MakeTexture(width, height, 1, 0, Pool::Managed, pixels, pitch);
  }

  bool SetRenderTarget(Texture* target) override {
    auto* texture = static_cast<GlTexture*>(target);
    if (texture != nullptr && !texture->IsRenderTarget()) return false;
    if (holding_ && texture == nullptr) return true;  // drawing already goes to the back buffer
    FinishDrawing();
    target_ = texture;
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFrameBuffer());
    const Rect whole = Whole(texture);
    glViewport(0, 0, whole.right, whole.bottom);
    batch_.SetTargetSize(whole.right, whole.bottom);
    // Back from drawing a target (a character) before anything reached the back buffer:
    // the frame's picture is held again.
    if (texture == nullptr && !backBufferTouched_) holding_ = true;
    return true;
  }

  Texture* GetRenderTarget() const override { return target_; }

  bool GetRenderTargetData(Texture* renderTarget, Texture* destination) override {
    auto* source = static_cast<GlTexture*>(renderTarget);
    auto* copy = static_cast<GlTexture*>(destination);
    if (source != nullptr && !source->IsRenderTarget()) return false;
    const Rect area = Whole(source);
    const int w = area.right, h = area.bottom;
    if (copy == nullptr || copy->GetPool() != Pool::SystemMem || copy->Width() != w || copy->Height() != h)
      return false;
    FinishDrawing();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameBufferOf(source));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, copy->Memory());
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFrameBuffer());
    return true;
  }

  bool StretchRect(Texture* source, const Rect* sourceRect, Texture* destination, const Rect* destRect,
                   bool linear) override {
    auto* from = static_cast<GlTexture*>(source);
    auto* to = static_cast<GlTexture*>(destination);
    if ((from && !from->IsRenderTarget()) || (to && !to->IsRenderTarget())) return false;
    Rect a = sourceRect ? *sourceRect : Whole(from);
    Rect b = destRect ? *destRect : Whole(to);
    FinishDrawing();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameBufferOf(from));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameBufferOf(to));
    glBlitFramebuffer(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom, GL_COLOR_BUFFER_BIT,
                      linear ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFrameBuffer());
    if (to == nullptr)
      BackBufferWrittenDirectly();
    else
      shared_->TextureChanged(to->Name());
    return true;
  }

  void DrawQuad(Texture* texture, const TLVertex quad[4]) override {
    if (batch_.Shading().DiscardsTransparentVertices() && AllVerticesTransparent(quad)) return;
    auto* picture = static_cast<GlTexture*>(texture);
    GLuint name = picture ? picture->Name() : 0;  // system-memory textures draw as plain colour
    if (name == 0 && DrawnAsClear(quad)) return;
    if (target_ == nullptr) {
      uint64_t hash = Mix(frameHash_, name);
      const auto* words = reinterpret_cast<const uint32_t*>(quad);
      for (size_t i = 0; i < 4 * sizeof(TLVertex) / 4; ++i) hash = Mix(hash, words[i]);
      frameHash_ = hash;
      if (!holding_) backBufferTouched_ = true;
    } else {
      shared_->TextureChanged(target_->Name());
    }
    if (holding_)
      held_.Quad(name, quad, statesHash_);
    else
      batch_.Add(name, quad);
  }

  uint64_t DrawCallCount() const override { return batch_.DrawCalls(); }

  std::vector<uint8_t> ReadBackBuffer(int* width, int* height) override {
    FinishDrawing();
    size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFrameBuffer());
    *width = width_;
    *height = height_;
    return pixels;
  }

  int BackBufferWidth() const override { return width_; }
  int BackBufferHeight() const override { return height_; }

 private:
  // A texture for CreateTexture, filled from `pixels` when given (a managed one of one level).
  std::unique_ptr<Texture> MakeTexture(int width, int height, int levels, uint32_t usage, Pool pool,
                                       const uint8_t* pixels, int pitch) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || levels < 0) return nullptr;
    if (renderTarget && pool != Pool::Default) return nullptr;
    int fullChain = FullChainLevels(width, height);
    if (levels == 0 || levels > fullChain) levels = fullChain;
    // A dynamic texture is a buffer texture when the driver takes one of its size (one level).
    bool dynamic = false;
    if ((usage & USAGE_DYNAMIC) != 0 && pool == Pool::Managed) {
      GLint maxBufferTexels = 0;
      glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxBufferTexels);
      dynamic = static_cast<int64_t>(width) * height <= maxBufferTexels;
    }
    if (dynamic) levels = 1;
    batch_.Flush();  // held drawing cannot use a texture that does not exist yet
    auto texture = std::make_unique<GlTexture>(width, height, levels, renderTarget, dynamic, pool, shared_);
    if (!texture->Create(pixels, pitch)) return nullptr;
    return texture;
  }

  bool PictureChanged() const {
    // A frame that drew exactly what the previous one drew, with no texture changed, left
    // the picture as it was.
    return pictureChanged_ || shared_->AnyTextureChanged() || frameHash_ != previousFrameHash_;
  }

  void ClearNow(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    batch_.Flush();
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
      glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                   ((color >> 24) & 0xFF) / 255.0f);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
      glClearDepth(z);
      glDepthMask(GL_TRUE);  // clearing ignores the z-write state, as on Direct3D
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL) {
      glClearStencil(static_cast<GLint>(stencil & 0xFF));
      glStencilMask(0xFF);
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    ApplyState(RenderState::ZWriteEnable);
    ApplyState(RenderState::StencilWriteMask);
  }

  void SetStateNow(RenderState state, uint32_t value) {
    batch_.Flush();
    glStates_[static_cast<size_t>(state)] = value;
    ApplyState(state);
  }

  // Gives OpenGL the held drawing of the frame, in its order (only its render states when
  // statesOnly: the frame is not drawn, but later drawing starts from the states it set).
  void GiveHeldCommands(bool statesOnly) {
    holding_ = false;
    for (const HeldCommand& c : held_.Commands()) {
      switch (c.kind) {
        case HeldCommand::Kind::Clear:
          if (!statesOnly) ClearNow(c.first, c.second, c.z, c.stencil);
          break;
        case HeldCommand::Kind::State: SetStateNow(static_cast<RenderState>(c.first), c.second); break;
        case HeldCommand::Kind::Quad:
          if (!statesOnly) batch_.Add(c.first, c.quad);
          break;
      }
    }
  }

  // The frame is complete. Held drawing that repeats the picture in the back buffer is not
  // drawn; drawing that changes only some quads is drawn inside their area; else the frame is
  // drawn whole. Each drawn frame starts from black, so it never depends on what an earlier
  // frame left outside its own quads, and drawing part of it gives the pixels drawing all of
  // it would. Its commands are kept to compare the next frame with.
  void SettleHeldFrame() {
    if (!holding_) return;
    if (!paced_ && !pacer_.SlotOpen()) {
      // Unpaced, a frame that will not be shown is not drawn either (drawing costs the most
      // on software renderers); the next one is drawn whole.
      GiveHeldCommands(true);
      held_.Drop();
      pictureChanged_ = true;
      frameNotDrawn_ = true;
      return;
    }
    FrameDamage damage;  // whole
    if (!PictureChanged())
      damage.kind = FrameDamage::Kind::Unchanged;
    else if (shownValid_ && !pictureChanged_ && !shared_->manyChanged)
      damage = FindFrameDamage(shown_, held_.Commands(), shared_->changedTextures, width_, height_);
    if (damage.kind == FrameDamage::Kind::Unchanged) {
      GiveHeldCommands(true);
      held_.Drop();
      repeatsPicture_ = true;
      return;
    }
    bool part = damage.kind == FrameDamage::Kind::Area;
    if (part) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(damage.area.left, damage.area.top, damage.area.right - damage.area.left,
                damage.area.bottom - damage.area.top);
    }
    ClearNow(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    GiveHeldCommands(false);
    batch_.Flush();
    if (part) glDisable(GL_SCISSOR_TEST);
    drawnPart_ = part;
    drawnArea_ = damage.area;
    held_.MoveInto(shown_);
    shownValid_ = true;
  }

  // Everything asked for so far goes to OpenGL: before a target or the back buffer is used
  // any other way than by the frame's drawing.
  void FinishDrawing() {
    if (holding_) {
      if (held_.ChangesPicture()) backBufferTouched_ = true;
      GiveHeldCommands(false);
      held_.Drop();
    }
    batch_.Flush();
  }

  // Before a texture changes or goes: the drawing that uses it goes to OpenGL. Held drawing
  // that does not use it stays held.
  void FinishDrawingWith(GLuint texture) {
    if (holding_ && held_.Uses(texture))
      FinishDrawing();
    else
      batch_.Flush();
  }

  void BackBufferWrittenDirectly() {
    pictureChanged_ = true;
    backBufferTouched_ = true;
  }

  bool MakeBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, kColourFormat, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    bool complete = MakeFrameBuffer(colour_, width, height, &depthStencil_, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, width, height);
    window_->screenWidth = width;  // the cursor maps onto the back buffer's pixels
    window_->screenHeight = height;
    return complete;
  }

  void ReleaseBackBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteRenderbuffers(1, &depthStencil_);
    glDeleteTextures(1, &colour_);
    frameBuffer_ = depthStencil_ = colour_ = 0;
  }

  void ApplyWindowMode(bool windowed) { SetFullScreenWindow(window_, !windowed); }

  // The render states as OpenGL has them (behind the device's own while a frame is held).
  uint32_t State(RenderState state) const { return glStates_[static_cast<size_t>(state)]; }
  // Each held quad carries the hash of the states it is drawn in (see FindFrameDamage).
  void HashStates() {
    uint64_t hash = kHashSeed;
    for (uint32_t value : states_) hash = Mix(hash, value);
    statesHash_ = hash;
  }

  // A plain quad of one opaque colour at depth 0 over the whole target (the black under every
  // screen) leaves the pixels, depth and stencil a clear leaves: depth 0 passes the test
  // against any depth. A software renderer clears many times faster than it fills a quad.
  bool DrawnAsClear(const TLVertex quad[4]) {
    using RS = RenderState;
    if (State(RS::StencilEnable) != 0 || State(RS::CullMode) != CULL_NONE) return false;
    for (int i = 0; i < 4; ++i)
      if (quad[i].color != quad[0].color || quad[i].z != 0.0f) return false;
    const uint32_t colour = batch_.Shading().UntexturedColour(quad[0].color);
    if (colour >> 24 != 0xFF || !batch_.Shading().PassesAlpha(0xFF)) return false;
    const uint32_t source = State(RS::SrcBlend), destination = State(RS::DestBlend);
    const bool replaces = (source == BLEND_ONE || source == BLEND_SRCALPHA) &&
                          (destination == BLEND_ZERO || destination == BLEND_INVSRCALPHA);
    if (State(RS::AlphaBlendEnable) != 0 && !replaces) return false;
    const Rect whole = Whole(target_);
    if (!QuadCoversTarget(quad, whole.right, whole.bottom)) return false;
    const bool writesDepth = State(RS::ZEnable) != 0 && State(RS::ZWriteEnable) != 0;
    Clear(CLEAR_TARGET | (writesDepth ? CLEAR_ZBUFFER : 0u), colour, 0.0f, 0);
    return true;
  }

  // A render target's frame buffer and area, or the back buffer's for null.
  GLuint FrameBufferOf(const GlTexture* surface) const { return surface ? surface->FrameBuffer() : frameBuffer_; }
  Rect Whole(const GlTexture* surface) const {
    return surface ? Rect{0, 0, surface->Width(), surface->Height()} : Rect{0, 0, width_, height_};
  }
  GLuint CurrentFrameBuffer() const { return FrameBufferOf(target_); }

  void MarkTargetChanged() {
    if (target_ == nullptr)
      BackBufferWrittenDirectly();
    else
      shared_->TextureChanged(target_->Name());
  }

  void ApplyShading() {
    QuadShading shading;
    shading.alphaTest = State(RenderState::AlphaTestEnable) != 0;
    shading.alphaFunc = State(RenderState::AlphaFunc);
    shading.alphaRef = State(RenderState::AlphaRef);
    shading.flat = State(RenderState::ShadeMode) == SHADE_FLAT;
    shading.colorOp = State(RenderState::ColorOp);
    shading.alphaOp = State(RenderState::AlphaOp);
    shading.linearFilter = State(RenderState::MagFilter) != FILTER_POINT;
    batch_.SetShading(shading);
  }

  void ApplyState(RenderState state) {
    switch (state) {
      case RenderState::ZEnable:
        SetEnabled(GL_DEPTH_TEST, State(state) != 0);
        glDepthFunc(GL_LEQUAL);  // Direct3D's depth comparison
        break;
      case RenderState::ZWriteEnable: glDepthMask(State(state) ? GL_TRUE : GL_FALSE); break;
      case RenderState::StencilEnable: SetEnabled(GL_STENCIL_TEST, State(state) != 0); break;
      case RenderState::CullMode:
        // Direct3D names the winding seen on screen that is culled; OpenGL culls back faces.
        // Targets are stored top row first, which mirrors the winding OpenGL sees.
        SetEnabled(GL_CULL_FACE, State(state) != CULL_NONE);
        glCullFace(GL_BACK);
        glFrontFace(State(state) == 3 ? GL_CCW : GL_CW);
        break;
      case RenderState::AlphaBlendEnable: SetEnabled(GL_BLEND, State(state) != 0); break;
      case RenderState::SrcBlend:
      case RenderState::DestBlend:
        glBlendFunc(BlendFactor(State(RenderState::SrcBlend)), BlendFactor(State(RenderState::DestBlend)));
        break;
      case RenderState::DitherEnable: SetEnabled(GL_DITHER, State(state) != 0); break;
      case RenderState::StencilFunc:
      case RenderState::StencilRef:
      case RenderState::StencilMask:
        glStencilFunc(CompareFunc(State(RenderState::StencilFunc)), static_cast<GLint>(State(RenderState::StencilRef)),
                      State(RenderState::StencilMask));
        break;
      case RenderState::StencilWriteMask: glStencilMask(State(state)); break;
      case RenderState::StencilFail:
      case RenderState::StencilZFail:
      case RenderState::StencilPass:
        glStencilOp(StencilOp(State(RenderState::StencilFail)), StencilOp(State(RenderState::StencilZFail)),
                    StencilOp(State(RenderState::StencilPass)));
        break;
      case RenderState::MagFilter:
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, State(state) == FILTER_POINT ? GL_NEAREST : GL_LINEAR);
        ApplyShading();  // buffer textures are filtered in the shader
        break;
      case RenderState::MinFilter:
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, State(state) == FILTER_POINT ? GL_NEAREST : GL_LINEAR);
        break;
      case RenderState::AlphaTestEnable:
      case RenderState::AlphaFunc:
      case RenderState::AlphaRef:
      case RenderState::ShadeMode:
      case RenderState::ColorOp:
      case RenderState::AlphaOp: ApplyShading(); break;
      default: break;  // no effect on the drawing the engine does
    }
  }

  Window* window_;
  SDL_GLContext context_;
  GLuint vertexArray_ = 0, frameBuffer_ = 0, colour_ = 0, depthStencil_ = 0, sampler_ = 0;
  std::shared_ptr<DeviceShared> shared_ = std::make_shared<DeviceShared>();
  QuadBatch batch_;
  GlTexture* target_ = nullptr;  // null: the back buffer
  uint64_t frameHash_ = kHashSeed, previousFrameHash_ = kHashSeed;
  int width_ = 0, height_ = 0;
  bool inScene_ = false;
  // Set by the operations that change the back buffer outside the frame's drawing (clears,
  // copies, resets), cleared when the picture is shown.
  bool pictureChanged_ = true;
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> states_{}, glStates_{};
  uint64_t statesHash_ = 0;  // of states_
  HeldFrame held_;
  bool holding_ = false;  // the frame's drawing is being held (see HeldFrame)
  // The commands that drew the picture in the back buffer, when nothing else has drawn
  // into it since (shownValid_).
  std::vector<HeldCommand> shown_;
  bool shownValid_ = false;
  // This frame drew into the back buffer outside its held drawing.
  bool backBufferTouched_ = false;
  // This frame's held drawing was found to repeat the picture: it is not shown again.
  bool repeatsPicture_ = false;
  // This frame's held drawing was drawn only inside drawnArea_.
  bool drawnPart_ = false;
  Rect drawnArea_{};
  // The window is single-buffered (an off-screen surface): what was shown stays in it, so a
  // picture drawn again in part is shown in part.
  bool windowKeepsPicture_ = false;
  bool windowShowsPicture_ = false;  // the window shows the last picture shown, at this size
  int shownDrawableWidth_ = 0, shownDrawableHeight_ = 0;
  FramePacer pacer_;
  bool paced_ = true;
  std::chrono::steady_clock::time_point lastShown_{};
  bool pictureNotShown_ = false;  // unpaced, a changed picture was not shown
  bool frameNotDrawn_ = false;    // unpaced, this frame's held drawing was dropped
};

}  // namespace

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(HWND window, const PresentParameters& parameters,
                                                     std::string* error) {
  if (window == nullptr || window->sdl == nullptr) {
    *error = "there is no game window";
    return nullptr;
  }
  DriverAllocationScope driverCaches;  // context creation and the first calls fill them
  SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
  if (context == nullptr) {
    *error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
    return nullptr;
  }
  auto device = std::make_unique<GlDevice>(window, context);
  if (!device->Start(parameters, error)) return nullptr;
  return device;
}

}  // namespace platform
