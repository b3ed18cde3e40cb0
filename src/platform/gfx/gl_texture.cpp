/*
 * Keeps a texture's pixels in one of three places: a GL 2D texture, a buffer object that a buffer
 * texture reads, or plain zeroed memory for the system pool. Create picks the place from the pool
 * and the dynamic flag, and the lock methods and Unlock follow the same choice. A managed texture
 * is edited in a memory copy and uploaded by Unlock, while a dynamic one is mapped and written in
 * place. Before pixels change or a texture goes, quads gathered with it are drawn through the
 * shared state, which is also told of the change.
 */
#include "platform/gfx/gl_texture.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Allocations from this size up are mapped rather than taken from the heap: 256 x 256 pixels of 4
// bytes are 262144 bytes, exactly the threshold.
constexpr size_t kMappedFrom = 256 * 1024;

// Zero pixels to make a texture from, never written: their pages stay the system's one
// shared zero page, so a texture's first upload costs no memory of the program's own.
const uint8_t* ZeroPixels(size_t bytes) {
  static PixelMemory zeros;
  static size_t size = 0;
  // Growing releases the old block, so a pointer from an earlier call must not be kept. A failure
  // resets the size to 0, and the next call tries again.
  if (bytes > size) size = zeros.Allocate(bytes) ? bytes : 0;
  return zeros.Bytes();
}

}  // namespace

// The memory is zeroed on both paths, which Lock relies on. The old block goes first, so a failure
// leaves the object empty.
bool PixelMemory::Allocate(size_t bytes) {
  Free();
  if (bytes >= kMappedFrom) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    bytes_ = static_cast<uint8_t*>(mapped);
    mapped_ = true;
  } else {
    // calloc may return null for zero bytes, which would look like a failure, hence at least one
    // byte.
    bytes_ = static_cast<uint8_t*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    if (bytes_ == nullptr) return false;
  }
  size_ = bytes;
  return true;
}

void PixelMemory::Free() {
  if (bytes_ == nullptr) return;
  // Each block must go back the way it came, and munmap needs the length, so the fields are reset
  // only afterwards.
  if (mapped_)
    munmap(bytes_, size_);
  else
    std::free(bytes_);
  bytes_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

// Halves the longer side, rounding down, until it is 1: 640 x 480 goes 640, 320, 160, 80, 40, 20,
// 10, 5, 2, 1, giving 10 levels.
int FullChainLevels(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// Leaves both new objects bound; Create restores the framebuffer binding. The names are stored
// even when the result is incomplete, so the destructor can delete them.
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

GlTexture::GlTexture(int width, int height, int levels, bool renderTarget, bool dynamic, Pool pool,
                     std::shared_ptr<DeviceShared> shared)
    : width_(width), height_(height), levels_(levels), renderTarget_(renderTarget), dynamic_(dynamic), pool_(pool),
      shared_(std::move(shared)) {}

GlTexture::~GlTexture() {
  if (!shared_->alive) return;
  // Gathered quads still refer to this name, so they are drawn before it is deleted.
  if (shared_->finishDrawingWith) shared_->finishDrawingWith(name_);
  if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  if (name_) {
    glDeleteTextures(1, &name_);
    shared_->TextureChanged(name_);
    shared_->textureSizes.Remove(name_);
  }
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool GlTexture::Create(const uint8_t* pixels, int pitch) {
  const size_t bytes = Bytes();
  if (pool_ == Pool::SystemMem) return memory_.Allocate(bytes);
  if (dynamic_) {
    if (!CreateInBuffer()) return false;
    if (pixels != nullptr) return WritePixels(pixels, pitch);
    const uint8_t* clear = ZeroPixels(bytes);  // new textures are clear, as managed ones are
    return clear != nullptr && WritePixels(clear, width_ * 4);
  }
  // A managed texture is filled as it is made: with the picture's pixels when given (no
  // clear upload before them), else clear.
  const bool filled = pool_ == Pool::Managed && pixels != nullptr;
  const uint8_t* initial = nullptr;
  if (pool_ == Pool::Managed) initial = filled ? pixels : ZeroPixels(bytes);
  if (pool_ == Pool::Managed && initial == nullptr) return false;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &name_);
  shared_->TextureChanged(name_);
  shared_->textureSizes.Add(name_, width_, height_, false);
  glBindTexture(GL_TEXTURE_2D, name_);
  // Only level 0 gets an image here. With the default maximum level, a mipmapping filter would
  // find the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The row length counts pixels, not bytes: a pitch of 512 gives 128. Zero means rows exactly as
  // wide as the image, as the zero pixels are.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, filled ? pitch / 4 : 0);
  glTexImage2D(GL_TEXTURE_2D, 0, kColourFormat, width_, height_, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, initial);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (glGetError() != GL_NO_ERROR) return false;
  // Stays false for a clear texture: Lock then needs no read-back, as fresh memory is zero too.
  uploaded_ = filled;
  if (!renderTarget_) return true;
  GLint previousFrameBuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFrameBuffer);
  bool complete = MakeFrameBuffer(name_, width_, height_, &depthStencil_, &frameBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFrameBuffer));
  return complete;
}

bool GlTexture::CreateInBuffer() {
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(Bytes()), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  glGenTextures(1, &name_);
  shared_->TextureChanged(name_);
  glBindTexture(GL_TEXTURE_BUFFER, name_);
  // The texture has no storage of its own but reads the buffer's bytes, so writing through a
  // mapping changes the picture without an upload.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA8, buffer_);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return false;
  shared_->textureSizes.Add(name_, width_, height_, true);
  return true;
}

// Maps the whole buffer, readable so that the old pixels can be kept. Unlock must unmap it before
// the texture is drawn again.
bool GlTexture::LockBuffer(LockedRect* locked) {
  if (shared_->finishDrawingWith) shared_->finishDrawingWith(name_);  // earlier quads show the old pixels
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
  void* bits =
      glMapBufferRange(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(Bytes()), GL_MAP_READ_BIT | GL_MAP_WRITE_BIT);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  if (bits == nullptr) return false;
  locked_ = true;
  locked->pitch = width_ * 4;
  locked->bits = static_cast<uint8_t*>(bits);
  return true;
}

bool GlTexture::Lock(LockedRect* locked) {
  if (pool_ == Pool::Default || locked_) return false;
  if (dynamic_) return LockBuffer(locked);
  // A managed texture has no copy before its first lock, or after an Unlock that freed it.
  if (memory_.Bytes() == nullptr) {
    if (!memory_.Allocate(Bytes())) return false;
    if (uploaded_) {
      // Locked again: the pixels come back from the driver, and the copy stays from now on.
      keepMemory_ = true;
      GLint previous = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
      glBindTexture(GL_TEXTURE_2D, name_);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, memory_.Bytes());
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
  }
  locked_ = true;
  // All rows count as changed unless LockRows narrows the range afterwards.
  changedTop_ = 0;
  changedBottom_ = height_;
  locked->pitch = width_ * 4;
  locked->bits = memory_.Bytes();
  return true;
}

// Where a memory copy exists the base class does the writing, since a direct upload would leave
// that copy out of date.
bool GlTexture::WriteRows(int top, int bottom, const uint8_t* bits, int pitch) {
  // A managed texture without a copy in memory takes the rows straight from the caller.
  if (pool_ != Pool::Managed || dynamic_ || locked_ || memory_.Bytes() != nullptr || pitch < width_ * 4)
    return Texture::WriteRows(top, bottom, bits, pitch);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, top, height_);
  if (bottom > top) Upload(top, bottom, bits, pitch);
  return true;
}

// The rows pointer is the first changed row, not the start of the picture.
void GlTexture::Upload(int top, int bottom, const uint8_t* rows, int pitch) {
  if (shared_->finishDrawingWith) shared_->finishDrawingWith(name_);  // earlier quads show the old pixels
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width_, bottom - top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  shared_->TextureChanged(name_);
  uploaded_ = true;
}

// The caller still gets a pointer to row 0; the range only limits what Unlock uploads. With height
// 100, rows -5 to 120 become 0 to 100, and 50 to 20 becomes the empty range 50 to 50.
bool GlTexture::LockRows(LockedRect* locked, int top, int bottom) {
  if (!Lock(locked)) return false;
  changedTop_ = std::clamp(top, 0, height_);
  changedBottom_ = std::clamp(bottom, changedTop_, height_);
  return true;
}

void GlTexture::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (dynamic_) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer_);
    glUnmapBuffer(GL_TEXTURE_BUFFER);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    shared_->TextureChanged(name_);
    return;
  }
  // System memory textures end here, having no GL texture to update.
  if (pool_ != Pool::Managed || changedBottom_ <= changedTop_) return;
  Upload(changedTop_, changedBottom_, memory_.Bytes() + static_cast<size_t>(changedTop_) * width_ * 4, width_ * 4);
  // Upload has set uploaded_, so the next Lock reads the pixels back and keeps its copy from then
  // on.
  if (!keepMemory_) memory_.Free();
}

}  // namespace platform
