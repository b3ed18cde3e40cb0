// Fonts through FreeType: faces sized so that ascent + descent is the requested cell height,
// glyphs rendered anti-aliased and turned into GDI's 65 grey levels, characters a face lacks
// borrowed from another installed face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/font/face_lookup.h"
#include "platform/files.h"
#include "platform/font.h"

namespace platform {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

// The code point of a CP932 code, or false when the code is no character.
bool CodePoint(uint32_t code, uint32_t* codepoint) {
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  if (code > 0xFFFF || bytes[0] == 0) return false;
  std::string utf8 = Utf8FromCp932(bytes);
  // Exactly one well-formed UTF-8 character (bytes that did not convert come back as they were).
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t n = utf8.size();
  if (n == 1 && p[0] < 0x80) return *codepoint = p[0], true;
  if (n == 2 && (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80)
    return *codepoint = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu), true;
  if (n == 3 && (p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
    return *codepoint = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu), true;
  return false;
}

struct FaceDeleter {
  void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// Ascent and descent in font units: the face's ascender and descender, so that a cell of
// the requested height holds the em of a Japanese face exactly (full-width characters then
// advance by the cell height, as with the Windows faces).
void UnitMetrics(FT_Face face, double* ascent, double* descent) {
  *ascent = face->ascender;
  *descent = -face->descender;
  if (*ascent + *descent <= 0) *ascent = face->units_per_EM, *descent = 0;
}

// Opens a face and sizes it to the cell; null when the file is no scalable face.
FacePtr OpenSized(const fonts::FaceFile& file, int height, int width) {
  FT_Face face = nullptr;
  if (Library() == nullptr || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  FacePtr owned(face);
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
  double ascent = 0, descent = 0;
  UnitMetrics(face, &ascent, &descent);
  double emHeight = height * face->units_per_EM / (ascent + descent);
  // A full-width character is as wide as the em; width names the half-width character.
  double emWidth = width > 0 ? emHeight * 2.0 * width / height : emHeight;
  if (FT_Set_Char_Size(face, std::lround(emWidth * 64), std::lround(emHeight * 64), 72, 72) != 0) return nullptr;
  return owned;
}

// The 65 grey levels of GDI from FreeType's 256 (or from a one-bit bitmap).
void CopyLevels(const FT_Bitmap& bitmap, GlyphOutline* glyph) {
  glyph->blackBoxX = static_cast<int>(bitmap.width);
  glyph->blackBoxY = static_cast<int>(bitmap.rows);
  glyph->pitch = (glyph->blackBoxX + 3) & ~3;
  glyph->levels.assign(static_cast<size_t>(glyph->pitch) * static_cast<size_t>(glyph->blackBoxY), 0);
  for (int y = 0; y < glyph->blackBoxY; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* out = glyph->levels.data() + static_cast<size_t>(y) * static_cast<size_t>(glyph->pitch);
    for (int x = 0; x < glyph->blackBoxX; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 64 : 0;
      } else {
        int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        out[x] = static_cast<uint8_t>((row[x] * 64 + grays / 2) / grays);
      }
    }
  }
}

class FreeTypeFont final : public Font {
 public:
  FreeTypeFont(int height, int width, const std::string& faceUtf8) : height_(height), width_(width) {
    fonts::FaceFile file;
    if (fonts::ResolveFace(faceUtf8, &file)) {
      primary_ = OpenSized(file, height, width);
      family_ = file.family;
    }
    double ascent = 0, descent = 0;
    if (primary_) UnitMetrics(primary_.get(), &ascent, &descent);
    metrics_.height = height;
    metrics_.ascent = primary_ ? static_cast<int>(std::lround(height * ascent / (ascent + descent))) : height;
    metrics_.descent = height - metrics_.ascent;
  }

  TextMetrics GetTextMetrics() const override { return metrics_; }
  std::string ResolvedFamily() const override { return primary_ ? family_ : std::string(); }

  bool GetGlyphOutline(uint32_t code, GlyphOutline* glyph) override {
    uint32_t codepoint = 0;
    if (!CodePoint(code, &codepoint)) return false;
    *glyph = GlyphOutline{};
    FT_Face face = FaceFor(codepoint);
    FT_UInt index = face ? FT_Get_Char_Index(face, codepoint) : 0;
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) {
      // Nothing can draw it: a blank of the character's cell width.
      int half = width_ > 0 ? width_ : height_ / 2;
      glyph->cellAdvance = code > 0xFF ? 2 * half : half;
      return true;
    }
    FT_GlyphSlot slot = face->glyph;
    CopyLevels(slot->bitmap, glyph);
    glyph->originX = slot->bitmap_left;
    glyph->originY = slot->bitmap_top;
    glyph->cellAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
    return true;
  }

 private:
  // The primary face when it has the character, else a face that has it (looked up once).
  FT_Face FaceFor(uint32_t codepoint) {
    if (primary_ && FT_Get_Char_Index(primary_.get(), codepoint) != 0) return primary_.get();
    auto known = borrowed_.find(codepoint);
    if (known != borrowed_.end()) return known->second;
    FT_Face face = primary_.get();
    fonts::FaceFile file;
    if (fonts::FaceWithCharacter(codepoint, &file)) {
      std::string key = file.path + "#" + std::to_string(file.index);
      auto open = fallbacks_.find(key);
      if (open == fallbacks_.end()) open = fallbacks_.emplace(key, OpenSized(file, height_, width_)).first;
      if (open->second) face = open->second.get();
    }
    borrowed_[codepoint] = face;
    return face;
  }

  int height_, width_;
  FacePtr primary_;
  std::string family_;
  TextMetrics metrics_;
  std::map<std::string, FacePtr> fallbacks_;
  std::unordered_map<uint32_t, FT_Face> borrowed_;
};

}  // namespace

std::unique_ptr<Font> CreateFont(int height, int width, std::string_view faceCp932) {
  return std::make_unique<FreeTypeFont>(height > 0 ? height : 1, width > 0 ? width : 0, Utf8FromCp932(faceCp932));
}

bool FontAvailable() {
  static const bool available = [] {
    fonts::FaceFile file;
    return fonts::ResolveFace("", &file) && OpenSized(file, 16, 0) != nullptr;
  }();
  return available;
}

std::vector<std::string> EnumFontFamilies() {
  std::vector<std::string> list;
  for (const std::string& face : fonts::ListedWindowsFaces()) list.push_back(Cp932FromUtf8(face));
  for (const std::string& family : fonts::InstalledFamilies()) {
    // Faces the engine's list never offers, and names with no CP932 form.
    if (family[0] == '@' || family[0] == '$' || family[0] == '&' || family == "Symbol") continue;
    std::string cp932 = Cp932FromUtf8(family);
    if (Utf8FromCp932(cp932) != family || std::find(list.begin(), list.end(), cp932) != list.end()) continue;
    list.push_back(cp932);
  }
  return list;
}

}  // namespace platform
