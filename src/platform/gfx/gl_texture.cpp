#include "platform/gfx/gl_texture.h"

#include <algorithm>

namespace platform {

int FullChainLevels(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

bool MakeFrameBuffer(GLuint colour, int width, int height, GLuint* depthStencil, GLuint* frameBuffer) {
  glGenRenderbuffers(1, depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, *depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, frameBuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, *frameBuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depthStencil);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GlTexture::GlTexture(int width, int height, int levels, bool renderTarget, Pool pool,
                     std::shared_ptr<DeviceShared> shared)
    : width_(width), height_(height), levels_(levels), renderTarget_(renderTarget), pool_(pool),
      shared_(std::move(shared)) {}

GlTexture::~GlTexture() {
  if (!shared_->alive) return;
  if (shared_->finishDrawingWith) shared_->finishDrawingWith(name_);
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  if (name_) {
    glDeleteTextures(1, &name_);
    shared_->TextureChanged(name_);
  }
}

bool GlTexture::Create() {
  if (pool_ != Pool::Default) memory_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  if (pool_ == Pool::SystemMem) return true;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &name_);
  shared_->TextureChanged(name_);
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, kColourFormat, width_, height_, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               memory_.empty() ? nullptr : memory_.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (glGetError() != GL_NO_ERROR) return false;
  if (!renderTarget_) return true;
  GLint previousFrameBuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFrameBuffer);
  bool complete = MakeFrameBuffer(name_, width_, height_, &depthStencil_, &frameBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFrameBuffer));
  return complete;
}

bool GlTexture::Lock(LockedRect* locked) {
  if (pool_ == Pool::Default || locked_) return false;
  locked_ = true;
  changedTop_ = 0;
  changedBottom_ = height_;
  locked->pitch = width_ * 4;
  locked->bits = memory_.data();
  return true;
}

bool GlTexture::LockRows(LockedRect* locked, int top, int bottom) {
  if (!Lock(locked)) return false;
  changedTop_ = std::clamp(top, 0, height_);
  changedBottom_ = std::clamp(bottom, changedTop_, height_);
  return true;
}

void GlTexture::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (pool_ != Pool::Managed || changedBottom_ <= changedTop_) return;
  if (shared_->finishDrawingWith) shared_->finishDrawingWith(name_);  // earlier quads show the old pixels
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, changedTop_, width_, changedBottom_ - changedTop_, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, memory_.data() + static_cast<size_t>(changedTop_) * width_ * 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  shared_->TextureChanged(name_);
}

}  // namespace platform
