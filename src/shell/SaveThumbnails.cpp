#include "shell/SaveThumbnails.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/host.h"

SaveThumbnails g_saveThumbnails;

namespace {

constexpr const char kSystemCaption[] = "SYSTEM";
// "The back buffer cannot be obtained", "the source cannot be locked", "the target cannot be
// locked".
constexpr const char kNoBackBuffer[] =
    "\x83\x6f\x83\x62\x83\x4e\x83\x6f\x83\x62\x83\x74\x83\x40\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";
constexpr const char kTargetNotLocked[] =
    "\x90\xe6\x82\xf0\x83\x8d\x83\x62\x83\x4e\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xaa\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";
constexpr const char kParkedName[] = "pSaveThumbChange.png";
constexpr uint8_t kOpaque = 0xFF;

// The top-left game screen of a back buffer (rows of B, G, R, A) into rows `pitch` apart,
// made opaque: the back buffer's alpha is whatever the last layer left there.
void CopyOpaque(const std::vector<uint8_t>& source, int sourceWidth, int sourceHeight, uint8_t* target, int pitch) {
  int width = std::min(sourceWidth, SaveThumbnails::kWidth);
  int height = std::min(sourceHeight, SaveThumbnails::kHeight);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = source.data() + static_cast<size_t>(y) * static_cast<size_t>(sourceWidth) * 4;
    uint8_t* to = target + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    std::memcpy(to, from, static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) to[x * 4 + 3] = kOpaque;
  }
}

}  // namespace

std::string SaveThumbnails::SlotPath(int32_t slot) const {
  char name[32];
  std::snprintf(name, sizeof name, "cg\\pSaveThumb%03d.png", slot);
  return folder_ + name;
}

std::string SaveThumbnails::ParkedPath() const { return folder_ + "cg\\" + kParkedName; }

void SaveThumbnails::ShowMessage(const char* text) {
  if (messageBox_)
    messageBox_(text, kSystemCaption);
  else
    platform::MessageBox(text, kSystemCaption, platform::MB_OK);
}

void SaveThumbnails::Capture() {
  // Without a device there is no screen to keep.
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (device == nullptr) return;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = device->ReadBackBuffer(&width, &height);
  if (pixels.empty() || width <= 0 || height <= 0) {
    ShowMessage(kNoBackBuffer);
    return;
  }
  if (texture_ == nullptr) texture_ = g_textureControl.CreateSystemTexture(device, kWidth, kHeight, kTextureName);
  platform::LockedRect locked;
  if (texture_ == nullptr || !texture_->Lock(&locked)) {
    ShowMessage(kTargetNotLocked);
    return;
  }
  CopyOpaque(pixels, width, height, locked.bits, locked.pitch);
  texture_->Unlock();
}

void SaveThumbnails::Release() {
  if (texture_ != nullptr) g_textureControl.ReleaseTexture(texture_);
  texture_ = nullptr;
  platform::DeleteFile(ParkedPath());
}

void SaveThumbnails::ParkForReset() {
  if (texture_ == nullptr) return;
  // A picture that cannot be parked is lost with the device's textures; the slot then gets
  // the screen as it is when saved.
  (void)platform::SaveTexturePng(platform::HostPath(ParkedPath()), texture_);
  g_textureControl.ReleaseTexture(texture_);
  texture_ = nullptr;
}

bool SaveThumbnails::Write(int32_t slot) {
  std::string target = platform::HostPath(SlotPath(slot));
  std::string parked = ParkedPath();
  if (texture_ == nullptr && platform::FileExists(parked)) {
    // The parked file is already the picture: its bytes are the slot's.
    std::vector<uint8_t> bytes;
    int fd = platform::OpenFile(parked, platform::FileAccess::SharedRead);
    int64_t size = fd < 0 ? -1 : platform::FileSize(fd);
    bool read = size > 0 && size <= UINT32_MAX;
    if (read) {
      bytes.resize(static_cast<size_t>(size));
      read = platform::ReadFile(fd, bytes.data(), static_cast<uint32_t>(size)) == size;
    }
    if (fd >= 0) platform::CloseFile(fd);
    if (read) return platform::ReplaceHostFile(target, bytes.data(), bytes.size());
  }
  if (texture_ != nullptr) {
    platform::LockedRect locked;
    if (!texture_->Lock(&locked)) return false;
    bool written = WriteSlotPicture(target, locked.bits, locked.pitch);
    texture_->Unlock();
    return written;
  }
  return WriteBackBuffer(target);
}

// Each picture pixel is the mean of the screen's pixels under it (the scale is 1.48: two by
// two, or fewer at the right and bottom edges).
bool SaveThumbnails::WriteSlotPicture(const std::string& hostPath, const uint8_t* screen, int pitch) {
  std::vector<uint8_t> picture(static_cast<size_t>(kSlotWidth) * kSlotHeight * 4);
  for (int y = 0; y < kSlotHeight; ++y) {
    int top = y * kHeight / kSlotHeight, bottom = std::min(top + 1, static_cast<int>(kHeight) - 1);
    for (int x = 0; x < kSlotWidth; ++x) {
      int left = x * kWidth / kSlotWidth, right = std::min(left + 1, static_cast<int>(kWidth) - 1);
      uint8_t* out = &picture[(static_cast<size_t>(y) * kSlotWidth + x) * 4];
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int sy : {top, bottom})
          for (int sx : {left, right}) sum += screen[static_cast<size_t>(sy) * static_cast<size_t>(pitch) + sx * 4 + c];
        out[c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return platform::SavePicturePng(hostPath, kSlotWidth, kSlotHeight, picture.data(), kSlotWidth * 4);
}

bool SaveThumbnails::WriteBackBuffer(const std::string& hostPath) {
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (device == nullptr) return false;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = device->ReadBackBuffer(&width, &height);
  if (pixels.empty() || width <= 0 || height <= 0) {
    ShowMessage(kNoBackBuffer);
    return false;
  }
  std::vector<uint8_t> screen(static_cast<size_t>(kWidth) * kHeight * 4, 0);
  CopyOpaque(pixels, width, height, screen.data(), kWidth * 4);
  return WriteSlotPicture(hostPath, screen.data(), kWidth * 4);
}

int32_t SaveThumbnails::AutoSlotBefore(int32_t ringIndex) {
  int32_t before = ringIndex - 1;
  if (before < 0 || before >= kAutoSlotCount) before = kAutoSlotCount - 1;
  return kFirstAutoSlot + before;
}

void SaveThumbnails::FlushAuto(int32_t ringIndex) {
  if (!autoRequested_) return;
  autoRequested_ = false;
  // A thumbnail that cannot be written leaves the slot with the default picture.
  (void)Write(AutoSlotBefore(ringIndex));
}
