#pragma once
// Every texture the engine draws with lives in a table of 100 reference-counted slots:
// pictures from the game's "cg\" folder shared by name (letter case ignored), render
// targets, system-memory copies and text textures. LoadPicture and ReleaseTexture are paired.
// A picture given back by its last user is kept aside, outside the slots (the screens' sheets
// are then ready, decoded and uploaded, on the next visit): only pictures as the file gives
// them (no colour filter applied), none larger than kKeptPictureLimit bytes, the least
// recently given back leaving first once kKeptPicturesBudget bytes are kept.
//
// Index: MOTextureControl.cpp (slots, pictures, filters), TextRendering.cpp (characters into
// font textures).
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "graphics/ColorFilter.h"
#include "graphics/GlyphCache.h"
#include "graphics/PictureReadAhead.h"
#include "graphics/TextStyle.h"
#include "platform/gfx.h"

struct TextureSlot {
  std::unique_ptr<platform::Texture> texture;  // null: the slot is free
  std::string name;
  bool hasName = false;
  int32_t refCount = 0;
};

class MOTextureControl {
 public:
  static constexpr int32_t kSlotCount = 100;
  static constexpr size_t kKeptPictureLimit = size_t{1280} * 1024 * 4;
  static constexpr size_t kKeptPicturesBudget = size_t{40} << 20;
  using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption, uint32_t flags)>;

  MOTextureControl() = default;
  virtual ~MOTextureControl();

  // The game folder (engine path ending in '\'; empty: the current folder), and the window
  // title that captions the missing-picture message.
  void SetGameFolder(const std::string& folder) {
    gameFolder_ = folder;
    kept_.clear();
  }
  const std::string& GameFolder() const { return gameFolder_; }
  void SetWindowTitle(const std::string& title) { windowTitle_ = title; }
  // Where messages go (the platform's message box unless replaced, e.g. by tests).
  void SetMessageBoxHook(MessageBoxHook hook) { messageBox_ = std::move(hook); }

  // The picture name (".gax" before ".png"), shared when already loaded; the filter, if
  // any, is applied each time. Null when missing or damaged (with a message when asked).
  platform::Texture* LoadPicture(platform::GraphicsDevice* device, const std::string& name, bool showMissing,
                                 const ColorFilterParam* filter);
  // A picture decoded elsewhere (ahead of time, on another thread) becomes the texture of
  // the name as LoadPicture would have made it; shared when the name is loaded already.
  platform::Texture* AdoptPicture(platform::GraphicsDevice* device, const std::string& name,
                                  const platform::DecodedPicture& picture);
  // Starts decoding the named pictures on worker threads; LoadPicture then takes them from
  // there. The game folder must be set.
  void ReadAhead(const std::vector<std::string>& names) { readAhead_.Start(gameFolder_, names); }
  bool PictureExists(const std::string& name) const;
  // The missing-picture message for the name (also for motion files found nowhere).
  void ShowMissingPicture(const std::string& name);
  // The whole motion file "cg\" + name of the game folder; false when it cannot be read.
  bool ReadMotionFile(const std::string& name, std::vector<uint8_t>* bytes) const;
  platform::Texture* CreateRenderTexture(platform::GraphicsDevice* device, int width, int height);
  // name may be null.
  platform::Texture* CreateSystemTexture(platform::GraphicsDevice* device, int width, int height, const char* name);
  // A null name gives "FONT_TEX".
  platform::Texture* CreateFontTexture(platform::GraphicsDevice* device, int width, int height, const char* name);
  // One user fewer; render textures ("RENDER_TEX") are left alone.
  void ReleaseTexture(platform::Texture* texture);
  // One user fewer, render textures included.
  void ReleaseTextureForced(platform::Texture* texture);
  void ReleaseAllTextures();
  void ApplyPictureFilter(platform::Texture* texture, const ColorFilterParam* filter);

  // The developer texture list's lines, "No.%3d : Count.%3d : %s" for each slot in use (the
  // list window shows them each frame while it is open).
  std::vector<std::string> TextureListLines() const;

  // Renders the plain characters (CP932) from byte offset `first` into a font texture, one
  // cell per character in rows of fontHeight, appending one GlyphMetrics per character. A
  // null texture gives the metrics alone. Returns the offset of the first character that did
  // not fit (plain.size() when all did); a texture that cannot be locked takes none. faceName
  // null or empty: "ＭＳ ゴシック". With fontHeight 30 the advance of "「" becomes the quote indent.
  size_t RenderTextToTexture(const std::string& plain, size_t first, platform::Texture* texture,
                             std::vector<GlyphMetrics>* metrics, int32_t fontWidth, int32_t fontHeight,
                             const char* faceName);
  int32_t QuoteIndent() const { return quoteIndent_; }
  GlyphCache& Glyphs() { return glyphs_; }

  const TextureSlot& Slot(int32_t index) const { return slots_[static_cast<size_t>(index)]; }
  int32_t NextFreeSlot() const { return nextFreeSlot_; }
  // Bytes of the pictures kept aside.
  size_t KeptPictureBytes() const;

 private:
  // The slot a new texture goes to: nextFreeSlot, or the lowest free slot when that one is
  // taken; -1 when the table is full (a texture in use is never replaced).
  int32_t CreationSlot();
  platform::Texture* Store(std::unique_ptr<platform::Texture> texture, const char* name);
  // The slot holding a picture of the name (letter case ignored), or null.
  TextureSlot* FindNamed(const std::string& name);
  static std::unique_ptr<platform::Texture> MakePictureTexture(platform::GraphicsDevice* device,
                                                               const platform::DecodedPicture& picture);
  void FindFreeSlot();
  void WriteSlotList();
  void Release(platform::Texture* texture, bool forced);
  void ShowMessage(const std::string& text, const std::string& caption, uint32_t flags);
  // The kept picture of the name back in a slot, or null.
  platform::Texture* TakeKeptPicture(const std::string& name);
  void KeepPicture(TextureSlot* slot);

  struct KeptPicture {
    std::string name;
    std::unique_ptr<platform::Texture> texture;
  };

  std::array<TextureSlot, kSlotCount> slots_;
  int32_t nextFreeSlot_ = 0;
  std::string gameFolder_;
  std::string windowTitle_;
  MessageBoxHook messageBox_;
  int32_t quoteIndent_ = 0;  // advance of "「" at the message font height
  GlyphCache glyphs_;
  PictureReadAhead readAhead_;
  std::vector<const GlyphCache::Glyph*> lineUp_;  // characters of the texture being filled
  // Glyph textures given back, kept for the next text: a message costs no texture creation.
  // Their old cells are never shown, as every new cell is written whole.
  std::vector<std::unique_ptr<platform::Texture>> spareGlyphTextures_;
  // Pictures as their file gives them (those that may be kept when given back).
  std::unordered_set<const platform::Texture*> filePictures_;
  std::list<KeptPicture> kept_;  // the most recently given back first
};

extern MOTextureControl g_textureControl;
