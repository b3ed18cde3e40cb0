/*
 * Owns the textures in a fixed table of slots with reference counts and hands out plain pointers
 * to them. LoadPicture looks for a name in the table, then among released pictures still kept in
 * memory, then in the read-ahead and the files; Store puts a new texture into a free slot. The
 * last release empties the slot but may move the texture to the kept pictures or the spare glyph
 * textures for cheap reuse. filePictures_ records which textures still hold their file's
 * unfiltered pixels, and only those may be kept. ReleaseAllTextures ends everything at once,
 * whatever the counts say.
 */
#include "graphics/MOTextureControl.h"

#include <cstdio>
#include <cstring>

#include "base/GFileLog.h"
#include "base/GString.h"
#include "graphics/PictureFile.h"
#include "platform/host.h"

MOTextureControl g_textureControl;

namespace {

constexpr const char kRenderName[] = "RENDER_TEX";
constexpr const char kFontName[] = "FONT_TEX";
constexpr const char kSystemCaption[] = "SYSTEM";
constexpr int kGlyphTextureSide = 512;
// Released glyph textures beyond this number are destroyed.
constexpr size_t kSpareGlyphTextures = 4;
// "画像ファイル「" name "」は存在しません。\r\n\r\n正常にインストールされていない可能性などがあるので、
// 連絡をおねがいします。"
constexpr const char kMissingBefore[] = "\x89\xe6\x91\x9c\x83t\x83@\x83" "C\x83\x8b\x81u";
// The literals are split before A, B and C because a hex escape would otherwise swallow the letter
// as one more digit.
constexpr const char kMissingAfter[] =
    "\x81v\x82\xcd\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x81" "B\r\n\r\n\x90\xb3\x8f\xed\x82\xc9\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8b\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x89\xc2\x94\\\x90\xab\x82\xc8"
    "\x82\xc7\x82\xaa\x82\xa0\x82\xe9\x82\xcc\x82\xc5\x81" "A\x98" "A\x97\x8d\x82\xf0\x82\xa8\x82\xcb\x82\xaa\x82\xa2"
    "\x82\xb5\x82\xdc\x82\xb7\x81" "B";
// "すべてに空きはない"
constexpr const char kTableFull[] = "\x82\xb7\x82\xd7\x82\xc4\x82\xc9\x8b\xf3\x82\xab\x82\xcd\x82\xc8\x82\xa2";

// Also used after the texture was moved elsewhere; the reset then does nothing. The count must
// return to 0 because Store adds 1 to it.
void FreeSlot(TextureSlot* slot) {
  slot->texture.reset();
  slot->name.clear();
  slot->hasName = false;
  slot->refCount = 0;
}

// 300 gives 512, 256 stays 256, and 0 or less gives 1.
int RoundUpToPowerOfTwo(int side) {
  int p = 1;
  while (p < side) p *= 2;
  return p;
}

// Copies the decoded picture into level 0, stretched (nearest texel) when the texture was
// made larger for a device that takes only power-of-two sides.
void CopyPicture(const platform::DecodedPicture& picture, platform::Texture* texture) {
  int w = texture->Width(), h = texture->Height();
  platform::LockedRect locked;
  if (!texture->Lock(&locked)) return;
  for (int y = 0; y < h; ++y) {
    // Rows are found through the pitch, which may be larger than the width times 4.
    uint8_t* row = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
    // With 300 picture rows in a texture of 512, row 511 reads row 299, so the source row stays
    // inside the picture.
    const uint8_t* from = picture.pixels.data() + static_cast<size_t>(y * picture.height / h) * picture.width * 4;
    if (w == picture.width) {
      std::memcpy(row, from, static_cast<size_t>(w) * 4);
      continue;
    }
    // The same scaling across: with 300 texels stretched to 512, x = 1 reads texel 0 again and x =
    // 2 reads texel 1.
    for (int x = 0; x < w; ++x) std::memcpy(row + x * 4, from + (x * picture.width / w) * 4, 4);
  }
  texture->Unlock();
}

}  // namespace

MOTextureControl::~MOTextureControl() = default;

void MOTextureControl::ShowMessage(const std::string& text, const std::string& caption, uint32_t flags) {
  if (messageBox_)
    messageBox_(text, caption, flags);
  else
    platform::MessageBox(text, caption, flags);
}

// Moves nextFreeSlot_ to the lowest free slot. When there is none it stays on an occupied one and
// the message appears; as Store calls this after filling a slot, that already happens when the
// last free slot is taken.
void MOTextureControl::FindFreeSlot() {
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (!slots_[static_cast<size_t>(i)].texture) {
      nextFreeSlot_ = i;
      return;
    }
  ShowMessage(kTableFull, kSystemCaption, platform::MB_OK);
}

// Tries the remembered slot first, then scans, because a release frees slots without moving
// nextFreeSlot_. Gives -1 when the table is full.
int32_t MOTextureControl::CreationSlot() {
  if (!slots_[static_cast<size_t>(nextFreeSlot_)].texture) return nextFreeSlot_;
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (!slots_[static_cast<size_t>(i)].texture) return i;
  return -1;
}

// Takes ownership and returns the pointer callers use, with a count of 1. A null texture passes
// through as null, so creation calls can be handed in unchecked.
platform::Texture* MOTextureControl::Store(std::unique_ptr<platform::Texture> texture, const char* name) {
  if (!texture) return nullptr;
  int32_t index = CreationSlot();
  if (index < 0) return nullptr;  // full table: the new texture is dropped, none in use is lost
  TextureSlot& slot = slots_[static_cast<size_t>(index)];
  slot.texture = std::move(texture);
  // A texture without a name can never be found by FindNamed, so it is not shared.
  slot.hasName = name != nullptr;
  slot.name = name ? name : "";
  slot.refCount += 1;
  FindFreeSlot();
  return slot.texture.get();
}

void MOTextureControl::ShowMissingPicture(const std::string& name) {
  ShowMessage(kMissingBefore + name + kMissingAfter, windowTitle_, platform::MB_OK | platform::MB_ICONWARNING);
}

// Each non-null result carries one reference that the caller gives back with a release. A full
// table also gives null, but without the missing-picture message.
platform::Texture* MOTextureControl::LoadPicture(platform::GraphicsDevice* device, const std::string& name,
                                                 bool showMissing, const ColorFilterParam* filter) {
  if (name.empty() || device == nullptr) return nullptr;
  if (TextureSlot* slot = FindNamed(name)) {
    slot->refCount += 1;
    ApplyPictureFilter(slot->texture.get(), filter);
    return slot->texture.get();
  }
  if (platform::Texture* kept = TakeKeptPicture(name)) {
    ApplyPictureFilter(kept, filter);
    return kept;
  }
  platform::DecodedPicture picture;
  std::unique_ptr<platform::Texture> texture;
  bool filtered = false;
  // The read-ahead comes first; the file is read only when it has no picture of that name.
  if (readAhead_.Take(name, &picture) || LoadPictureFile(gameFolder_, name, &picture)) {
    // Filtered before it is uploaded, so the texture is written once.
    filtered = filter != nullptr && FilterChangesPixels(*filter);
    if (filtered) ApplyColorFilter(*filter, picture.pixels.data(), picture.width * 4, picture.width, picture.height);
    texture = MakePictureTexture(device, picture);
  }
  if (!texture) {
    if (showMissing) ShowMissingPicture(name);
    return nullptr;
  }
  platform::Texture* stored = Store(std::move(texture), name.c_str());
  // Filtered pixels are not recorded, otherwise a later load without a filter could get the
  // coloured picture from the kept ones.
  if (stored != nullptr && !filtered) filePictures_.insert(stored);
  return stored;
}

platform::Texture* MOTextureControl::TakeKeptPicture(const std::string& name) {
  for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
    if (GCompareNoCase(kept->name.c_str(), name.c_str()) != 0) continue;
    // Checked before the texture is moved, since Store would destroy it when no slot is free; this
    // way it stays kept.
    if (CreationSlot() < 0) return nullptr;
    platform::Texture* texture = Store(std::move(kept->texture), name.c_str());
    kept_.erase(kept);
    // KeepPicture removed the record when it took the picture, so it is made again to let the next
    // release keep it too.
    filePictures_.insert(texture);
    return texture;
  }
  return nullptr;
}

namespace {

// Counts 4 bytes per pixel: a 1024 x 1024 picture is 4194304 bytes.
size_t PictureBytes(const platform::Texture& texture) {
  return static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4;
}

}  // namespace

// Moves the texture out of the slot or leaves it there; in the second case the FreeSlot that
// follows in Release destroys it.
void MOTextureControl::KeepPicture(TextureSlot* slot) {
  // The erase both tests and removes the record. It must happen even for a picture too large to
  // keep, because a later texture could get the same address and pass for an unchanged file
  // picture.
  if (filePictures_.erase(slot->texture.get()) == 0 || PictureBytes(*slot->texture) > kKeptPictureLimit) return;
  kept_.push_front(KeptPicture{slot->name, std::move(slot->texture)});
  size_t bytes = KeptPictureBytes();
  // New pictures enter at the front, so those released longest ago are dropped first until the
  // rest fits the budget.
  while (bytes > kKeptPicturesBudget) {
    bytes -= PictureBytes(*kept_.back().texture);
    kept_.pop_back();
  }
}

size_t MOTextureControl::KeptPictureBytes() const {
  size_t bytes = 0;
  for (const KeptPicture& kept : kept_) bytes += PictureBytes(*kept.texture);
  return bytes;
}

// Compares without regard to case and returns the first match in slot order.
TextureSlot* MOTextureControl::FindNamed(const std::string& name) {
  for (TextureSlot& slot : slots_)
    if (slot.texture && slot.hasName && GCompareNoCase(slot.name.c_str(), name.c_str()) == 0) return &slot;
  return nullptr;
}

std::unique_ptr<platform::Texture> MOTextureControl::MakePictureTexture(platform::GraphicsDevice* device,
                                                                      const platform::DecodedPicture& picture) {
  // On such a device 800 x 600 becomes 1024 x 1024 and the picture is stretched to fill it. When
  // the sides already fit, the pixels go to the device directly.
  bool powerOfTwo = device->GetCaps().powerOfTwoTexturesOnly;
  int w = powerOfTwo ? RoundUpToPowerOfTwo(picture.width) : picture.width;
  int h = powerOfTwo ? RoundUpToPowerOfTwo(picture.height) : picture.height;
  if (w == picture.width && h == picture.height)
    return device->CreatePictureTexture(w, h, picture.pixels.data(), w * 4);
  std::unique_ptr<platform::Texture> texture = device->CreateTexture(w, h, 1, 0, platform::Pool::Managed);
  if (texture) CopyPicture(picture, texture.get());
  return texture;
}

// Puts a picture decoded by the caller into the table. A texture already there under the name wins
// and the given pixels are ignored. The result is not recorded as a file picture, so its last
// release destroys it.
platform::Texture* MOTextureControl::AdoptPicture(platform::GraphicsDevice* device, const std::string& name,
                                                  const platform::DecodedPicture& picture) {
  if (name.empty() || device == nullptr || picture.pixels.empty()) return nullptr;
  if (TextureSlot* slot = FindNamed(name)) {
    slot->refCount += 1;
    return slot->texture.get();
  }
  std::unique_ptr<platform::Texture> texture = MakePictureTexture(device, picture);
  return texture ? Store(std::move(texture), name.c_str()) : nullptr;
}

bool MOTextureControl::PictureExists(const std::string& name) const { return PictureFileExists(gameFolder_, name); }

bool MOTextureControl::ReadMotionFile(const std::string& name, std::vector<uint8_t>* bytes) const {
  return ReadPictureFolderFile(gameFolder_, name, bytes);
}

platform::Texture* MOTextureControl::CreateRenderTexture(platform::GraphicsDevice* device, int width, int height) {
  if (device == nullptr) return nullptr;
  // The reserved name makes ReleaseTexture leave this texture alone; it goes with
  // ReleaseTextureForced or ReleaseAllTextures.
  return Store(device->CreateTexture(width, height, 1, platform::USAGE_RENDERTARGET, platform::Pool::Default),
               kRenderName);
}

platform::Texture* MOTextureControl::CreateSystemTexture(platform::GraphicsDevice* device, int width, int height,
                                                         const char* name) {
  if (device == nullptr) return nullptr;
  return Store(device->CreateTexture(width, height, 0, 0, platform::Pool::SystemMem), name);
}

platform::Texture* MOTextureControl::CreateFontTexture(platform::GraphicsDevice* device, int width, int height,
                                                       const char* name) {
  if (device == nullptr) return nullptr;
  // The remembered slot is occupied only when the last search found none free. The report does not
  // end the call: Store still looks for a slot and gives null if there is none.
  if (slots_[static_cast<size_t>(nextFreeSlot_)].texture) {
    WriteSlotList();
    ShowMessage("LOC_OVER", kSystemCaption, platform::MB_OK);
  }
  std::unique_ptr<platform::Texture> texture;
  // Only the unnamed standard size is reused, as only such textures become spares. A spare still
  // holds the pixels of its former use.
  if (name == nullptr && width == kGlyphTextureSide && height == kGlyphTextureSide && !spareGlyphTextures_.empty()) {
    texture = std::move(spareGlyphTextures_.back());
    spareGlyphTextures_.pop_back();
  } else {
    texture = device->CreateTexture(width, height, 1, 0, platform::Pool::Managed);
  }
  return Store(std::move(texture), name ? name : kFontName);
}

// "LOC_OVER_LIST.txt": the slot the table wanted, then every slot in use with its name.
void MOTextureControl::WriteSlotList() {
  GFileLog log;
  // The file name is appended directly, so gameFolder_ has to end with its own separator.
  log.SetPath((gameFolder_ + "LOC_OVER_LIST.txt").c_str());
  log.Enable();
  log.AppendLine(("Index:" + std::to_string(nextFreeSlot_)).c_str(), 1);
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const TextureSlot& slot = slots_[static_cast<size_t>(i)];
    if (slot.texture) log.AppendLine((std::to_string(i) + ":" + slot.name).c_str(), 1);
  }
}

std::vector<std::string> MOTextureControl::TextureListLines() const {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const TextureSlot& slot = slots_[static_cast<size_t>(i)];
    if (!slot.texture) continue;
    // Slot 7 with two references gives "No.  7 : Count.  2 : " and the name. Even two 32-bit
    // numbers of 11 characters make only 37, so the buffer suffices.
    char head[48];
    std::snprintf(head, sizeof head, "No.%3d : Count.%3d : ", i, slot.refCount);
    lines.push_back(head + slot.name);
  }
  return lines;
}

// Gives back one reference; a pointer that is not in the table changes nothing. The forced form
// differs only in reaching render textures: it lowers the count by one like the other and frees at
// 0.
void MOTextureControl::Release(platform::Texture* texture, bool forced) {
  if (texture == nullptr) return;
  for (TextureSlot& slot : slots_) {
    if (slot.texture.get() != texture) continue;
    // Returns before the count is touched, so ordinary releases of a render texture leave no
    // trace.
    if (!forced && slot.hasName && GCompareNoCase(slot.name.c_str(), kRenderName) == 0) return;
    if (--slot.refCount > 0) return;
    // Must be read before the texture is moved and the slot cleared. A font texture with a name of
    // its own does not match and is not reused.
    bool glyphTexture = slot.name == kFontName && texture->Width() == kGlyphTextureSide &&
                        texture->Height() == kGlyphTextureSide;
    if (glyphTexture && spareGlyphTextures_.size() < kSpareGlyphTextures)
      spareGlyphTextures_.push_back(std::move(slot.texture));
    else
      KeepPicture(&slot);
    // Comes last, as KeepPicture still needs the slot's name and texture.
    FreeSlot(&slot);
    return;
  }
}

void MOTextureControl::ReleaseTexture(platform::Texture* texture) { Release(texture, false); }
void MOTextureControl::ReleaseTextureForced(platform::Texture* texture) { Release(texture, true); }

// Pointers handed out earlier are invalid after this, even where references were still held.
void MOTextureControl::ReleaseAllTextures() {
  for (TextureSlot& slot : slots_) FreeSlot(&slot);
  nextFreeSlot_ = 0;  // every slot is free again
  spareGlyphTextures_.clear();
  readAhead_.Clear();
  filePictures_.clear();
  kept_.clear();
}

// Changes the texture in place, so all holders of the same picture see the new colours. A filter
// that changes no pixels returns early and leaves the picture fit to be kept.
void MOTextureControl::ApplyPictureFilter(platform::Texture* texture, const ColorFilterParam* filter) {
  if (texture == nullptr || filter == nullptr || !FilterChangesPixels(*filter)) return;
  filePictures_.erase(texture);  // no longer as its file gives it
  platform::LockedRect locked;
  if (!texture->Lock(&locked)) return;
  ApplyColorFilter(*filter, locked.bits, locked.pitch, texture->Width(), texture->Height());
  texture->Unlock();
}
