/*
 * Turns a UTF-8 face name or a code point into a font file by putting requests to fontconfig. A
 * request pattern is built, Match completes it and finds the nearest installed font, and ToFace
 * copies path, index and family out, so a FaceFile outlives the patterns. Because fontconfig
 * answers with the nearest font even when nothing fits, callers that need a certain family or
 * character test the answer before taking it. All queries share the one configuration loaded on
 * first use.
 */
#include "platform/font/face_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::fonts {
namespace {

// fontconfig on Debian knows nothing of the Windows faces and answers a Latin face for
// them, which cannot draw Japanese: each maps to the IPA face of the same design.
struct Alias {
  const char* name;
  const char* target;
};
constexpr Alias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},  {"MS Gothic", "IPAGothic"},      {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},   {"ＭＳ 明朝", "IPAMincho"},      {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},   {"MS PMincho", "IPAPMincho"},    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},       {"MS UI Gothic", "IPAPGothic"},
};
constexpr char kDefaultFace[] = "ＭＳ ゴシック";

// Ignores case byte by byte. The sizes must be compared first, since std::equal reads as many
// bytes of the second name as the first one has.
bool SameName(const std::string& a, const char* b) {
  std::string_view other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const char* AliasTarget(const std::string& name) {
  for (const Alias& alias : kAliases)
    if (SameName(name, alias.name)) return alias.target;
  return nullptr;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Loaded once and kept for the life of the process; a failed load stays null, which Match and
// InstalledFamilies test for.
FcConfig* Config() {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

// fontconfig's best match for the pattern, or null with no font installed.
Pattern Match(FcPattern* request) {
  if (Config() == nullptr) return nullptr;
  // Both substitutions alter the request in place and must come before FcFontMatch, which expects
  // a completed pattern.
  FcConfigSubstitute(Config(), request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(Config(), request, &result));
}

// The value belongs to the pattern, so it is copied. A missing entry gives an empty string, which
// HasFamily takes as the end of the list.
std::string StringOf(const FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

bool HasFamily(const FcPattern* pattern, const char* family) {
  for (int n = 0;; ++n) {
    std::string name = StringOf(pattern, FC_FAMILY, n);
    if (name.empty()) return false;
    if (SameName(name, family)) return true;
  }
}

bool ToFace(const FcPattern* match, FaceFile* face) {
  if (match == nullptr) return false;
  face->path = StringOf(match, FC_FILE);
  if (face->path.empty()) return false;
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  face->index = index;
  face->family = StringOf(match, FC_FAMILY);
  return true;
}

Pattern FamilyRequest(const char* family) {
  Pattern request(FcPatternCreate());
  FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  return request;
}

Pattern JapaneseRequest() {
  Pattern request(FcPatternCreate());
  FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  return request;
}

}  // namespace

bool ResolveFace(const std::string& name, FaceFile* face) {
  std::string wanted = name.empty() ? kDefaultFace : name;
  if (const char* target = AliasTarget(wanted)) {
    Pattern request = FamilyRequest(target);
    Pattern match = Match(request.get());
    // Without IPAGothic installed, a request for "MS Gothic" can come back as a Latin face; the
    // family test rejects it and the search goes on by language instead.
    if (match && HasFamily(match.get(), target)) return ToFace(match.get(), face);
    Pattern japanese = JapaneseRequest();
    return ToFace(Match(japanese.get()).get(), face);
  }
  // Other names take the nearest font unchecked, so an unknown name still yields a face.
  Pattern request = FamilyRequest(wanted.c_str());
  return ToFace(Match(request.get()).get(), face);
}

bool FaceWithCharacter(uint32_t codepoint, FaceFile* face) {
  Pattern request = JapaneseRequest();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codepoint);
  FcPatternAddCharSet(request.get(), FC_CHARSET, wanted);
  // The pattern holds its own reference to the set, so this one can be released before the match.
  FcCharSetDestroy(wanted);
  Pattern match = Match(request.get());
  if (!match) return false;
  FcCharSet* has = nullptr;
  // The set in has belongs to the match and is not freed here.
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, codepoint))
    return false;
  return ToFace(match.get(), face);
}

std::vector<std::string> InstalledFamilies() {
  std::vector<std::string> families;
  if (Config() == nullptr) return families;
  Pattern request(FcPatternCreate());
  FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(Config(), request.get(), objects);
  FcObjectSetDestroy(objects);
  if (set == nullptr) return families;
  for (int i = 0; i < set->nfont; ++i) {
    std::string family = StringOf(set->fonts[i], FC_FAMILY);
    if (!family.empty()) families.push_back(family);
  }
  FcFontSetDestroy(set);
  // Several styles of one family give the same name, and std::unique drops only neighbouring
  // duplicates, so sorting comes first.
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

const std::vector<std::string>& ListedWindowsFaces() {
  static const std::vector<std::string> faces = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝",
                                                 "ＭＳ Ｐ明朝",   "メイリオ",       "MS UI Gothic"};
  return faces;
}

}  // namespace platform::fonts
