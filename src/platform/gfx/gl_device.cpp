// The graphics device over OpenGL 3.3 core: an off-screen back buffer (colour texture plus
// depth-stencil render buffer) that Present scales into the window.
#include <epoxy/gl.h>

#include <array>
#include <cstring>

#include "platform/gfx.h"
#include "platform/gfx/frame_pacer.h"
#include "platform/host/sdl_video.h"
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
  }

  ~GlDevice() override {
    DriverAllocationScope driverCaches;
    SDL_GL_MakeCurrent(window_->sdl, context_);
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
    for (size_t i = 0; i < states_.size(); ++i) ApplyState(static_cast<RenderState>(i));
    return true;
  }

  void Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override {
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
      glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                   ((color >> 24) & 0xFF) / 255.0f);
      mask |= GL_COLOR_BUFFER_BIT;
      pictureChanged_ = true;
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
  }

  bool BeginScene() override {
    if (inScene_) return false;
    inScene_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, width_, height_);
    return true;
  }

  bool EndScene() override {
    if (!inScene_) return false;
    inScene_ = false;
    return true;
  }

  bool Present() override {
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_->sdl, &drawableWidth, &drawableHeight);
    // A picture that has not changed and is still on screen is not shown again: a waiting
    // game then costs (nearly) nothing, which matters most on software renderers.
    if (!pictureChanged_ && !window_->needsRepaint) {
      pacer_.WaitForNextFrame();
      return true;
    }
    pictureChanged_ = false;
    window_->needsRepaint = false;
    Viewport view = FitScreen(drawableWidth, drawableHeight, width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // the letterbox bars
    bool oneToOne = view.width == width_ && view.height == height_;
    {
      DriverAllocationScope driverCaches;  // the driver builds its blit shaders on first use
      glBlitFramebuffer(0, 0, width_, height_, view.x, view.y, view.x + view.width, view.y + view.height,
                        GL_COLOR_BUFFER_BIT, oneToOne ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(window_->sdl);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    pacer_.WaitForNextFrame();
    return glGetError() != GL_OUT_OF_MEMORY;
  }

  bool Reset(const PresentParameters& parameters) override {
    inScene_ = false;
    ApplyWindowMode(parameters.windowed);
    pictureChanged_ = true;
    if (parameters.backBufferWidth != width_ || parameters.backBufferHeight != height_) {
      ReleaseBackBuffer();
      if (!MakeBackBuffer(parameters.backBufferWidth, parameters.backBufferHeight)) return false;
    }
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
    if (state >= RenderState::Count) return;
    states_[static_cast<size_t>(state)] = value;
    ApplyState(state);
  }

  uint32_t GetRenderState(RenderState state) const override {
    return state < RenderState::Count ? states_[static_cast<size_t>(state)] : 0;
  }

  std::vector<uint8_t> ReadBackBuffer(int* width, int* height) override {
    size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // OpenGL rows run bottom-up; the engine's run top-down.
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height_ / 2; ++y) {
      uint8_t* top = pixels.data() + row * static_cast<size_t>(y);
      uint8_t* bottom = pixels.data() + row * static_cast<size_t>(height_ - 1 - y);
      std::memcpy(swap.data(), top, row);
      std::memcpy(top, bottom, row);
      std::memcpy(bottom, swap.data(), row);
    }
    *width = width_;
    *height = height_;
    return pixels;
  }

  int BackBufferWidth() const override { return width_; }
  int BackBufferHeight() const override { return height_; }

 private:
  bool MakeBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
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

  uint32_t State(RenderState state) const { return states_[static_cast<size_t>(state)]; }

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
        SetEnabled(GL_CULL_FACE, State(state) != CULL_NONE);
        glCullFace(GL_BACK);
        glFrontFace(State(state) == 3 ? GL_CW : GL_CCW);
        break;
      case RenderState::AlphaBlendEnable: SetEnabled(GL_BLEND, State(state) != 0); break;
      case RenderState::SrcBlend:
      case RenderState::DestBlend:
        glBlendFunc(BlendFactor(State(RenderState::SrcBlend)), BlendFactor(State(RenderState::DestBlend)));
        break;
      case RenderState::DitherEnable: SetEnabled(GL_DITHER, State(state) != 0); break;
      default: break;  // kept for the shaders
    }
  }

  Window* window_;
  SDL_GLContext context_;
  GLuint vertexArray_ = 0, frameBuffer_ = 0, colour_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  bool inScene_ = false;
  // Set by every operation that changes the colour of the back buffer (clears now; the
  // drawing operations as they are added), cleared when the picture is shown.
  bool pictureChanged_ = true;
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> states_{};
  FramePacer pacer_;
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
