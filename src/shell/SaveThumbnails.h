#pragma once
// Save thumbnails: the game screen as it was when the save or load screen was asked for,
// kept in the texture "THUMB_TEX" while those screens are open and written as
// "cg\pSaveThumbNNN.png" in the game folder when a slot is saved. A screen-mode switch
// parks the kept picture in "cg\pSaveThumbChange.png" (the device's textures do not
// survive it); a slot saved afterwards gets the parked picture. The automatic saves
// (slots 100 to 109) ask for theirs during a frame; the next frame writes it from the
// picture then on screen.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Texture;
}

class SaveThumbnails {
 public:
  // The picture kept: the game screen, 1280 x 720; the slot pictures are written at the size
  // the screens show them, 864 x 486 (a smaller file, written and read faster).
  static constexpr int32_t kWidth = 1280, kHeight = 720;
  static constexpr int32_t kSlotWidth = 864, kSlotHeight = 486;
  static constexpr int32_t kFirstAutoSlot = 100, kAutoSlotCount = 10;
  static constexpr char kTextureName[] = "THUMB_TEX";
  using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;

  // The game folder (engine path ending in '\'): the thumbnails live in its "cg\", wherever
  // the program was started from.
  void SetGameFolder(const std::string& folder) { folder_ = folder; }
  // Where the failure messages go (the platform's message box unless replaced).
  void SetMessageBoxHook(MessageBoxHook hook) { messageBox_ = std::move(hook); }

  // Copies the back buffer into the kept picture (made on first use), opaque.
  void Capture();
  // Forgets the kept picture and removes the parked one.
  void Release();
  // Before a screen-mode switch: the kept picture goes to the parked file, and is released.
  void ParkForReset();
  // Writes the picture of a slot: the parked one, else the kept one, else the back buffer.
  // False when it could not be written.
  [[nodiscard]] bool Write(int32_t slot);
  // An automatic save asks for its thumbnail; FlushAuto writes it with the ring index the
  // save left behind (the slot just saved is the one before it).
  void RequestAuto() { autoRequested_ = true; }
  bool IsAutoRequested() const { return autoRequested_; }
  void FlushAuto(int32_t ringIndex);
  static int32_t AutoSlotBefore(int32_t ringIndex);

  bool HasCapture() const { return texture_ != nullptr; }
  platform::Texture* CapturedTexture() const { return texture_; }
  // Engine paths: a slot's picture, and the parked picture.
  std::string SlotPath(int32_t slot) const;
  std::string ParkedPath() const;

 private:
  void ShowMessage(const char* text);
  bool WriteBackBuffer(const std::string& hostPath);
  // Writes a screen (rows pitch bytes apart) as a slot picture, scaled to the slot size.
  static bool WriteSlotPicture(const std::string& hostPath, const uint8_t* screen, int pitch);

  platform::Texture* texture_ = nullptr;
  bool autoRequested_ = false;
  std::string folder_;
  MessageBoxHook messageBox_;
};

extern SaveThumbnails g_saveThumbnails;
