/*
 * Redraws a game folder's pictures incrementally. Each recipe is reduced to a file name and a
 * hashed key, which are compared with those kept from the last make; a mismatch draws the picture
 * on a fresh canvas, encodes it as PNG and enciphers it if asked. Files of dropped recipes are
 * then deleted, and the stamps are written last, so a make that stops at an error leaves the old
 * stamps in place.
 */
#include "PictureStore.h"

#include <pango/pango.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "GaxCipher.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

// Raised when a drawing helper shared by every picture changes (the plate, the panel).
constexpr int kSharedLookVersion = 1;

// 64-bit FNV-1a; the product wraps modulo 2^64. The keys in the stamp file come from it, so
// changing it redraws every picture.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string FileName(const Picture& picture) { return picture.name + (picture.enciphered ? ".gax" : ".png"); }

// Everything the bytes of a picture depend on: its recipe and the drawing libraries.
std::string RecipeKey(const Picture& picture) {
  std::ostringstream key;
  // The separators keep neighbouring numbers apart: versions 1 and 11 would otherwise read the
  // same as 11 and 1.
  key << picture.name << '|' << picture.width << 'x' << picture.height << '|' << FileName(picture) << '|'
      << picture.version << '|' << kSharedLookVersion << '|' << cairo_version_string() << '|'
      << pango_version_string();
  std::ostringstream hex;
  hex << std::hex << Fnv1a(key.str());
  return hex.str();
}

// name -> (file, key) from the last make.
std::map<std::string, std::pair<std::string, std::string>> ReadStamps(const fs::path& path) {
  std::map<std::string, std::pair<std::string, std::string>> stamps;
  std::ifstream in(path);
  // Fields are split at whitespace, so picture names must contain none. A missing file gives an
  // empty map, and everything is drawn.
  std::string name, file, key;
  while (in >> name >> file >> key) stamps[name] = {file, key};
  return stamps;
}

bool WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::path temporary = path;
  temporary += ".new";
  {
    // This inner scope closes the stream before the rename, which then replaces the old file in
    // one step.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace

MakeResult MakePictures(const fs::path& gameFolder, const std::vector<Picture>& pictures) {
  MakeResult result;
  fs::path cg = gameFolder / "cg";
  std::error_code error;
  fs::create_directories(cg, error);
  if (error) return {0, 0, "cannot make " + cg.string() + ": " + error.message()};

  auto previous = ReadStamps(gameFolder / kStampFile);
  std::ostringstream stamps;
  for (const Picture& picture : pictures) {
    std::string file = FileName(picture), key = RecipeKey(picture);
    auto last = previous.find(picture.name);
    // The file must exist too, so a picture deleted by hand is drawn again though its key still
    // matches.
    bool current = last != previous.end() && last->second == std::pair(file, key) && fs::exists(cg / file);
    if (current) {
      ++result.kept;
    } else {
      Canvas canvas(picture.width, picture.height);
      picture.draw(canvas);
      std::vector<uint8_t> bytes = canvas.Png();
      if (picture.enciphered) bytes = EncipherAsGax(picture.name, bytes);
      if (bytes.empty() || !WriteWhole(cg / file, bytes)) {
        result.error = "cannot write " + (cg / file).string();
        return result;
      }
      ++result.drawn;
    }
    if (last != previous.end()) {
      // A picture that changed form leaves no file of its old form behind.
      if (last->second.first != file) fs::remove(cg / last->second.first, error);
      // What remains in the map after the loop is just the names without a recipe, whose files are
      // deleted below.
      previous.erase(last);
    }
    stamps << picture.name << ' ' << file << ' ' << key << '\n';
  }
  // Pictures no recipe makes any more.
  for (const auto& [name, stamp] : previous) fs::remove(cg / stamp.first, error);
  std::string text = stamps.str();
  std::ifstream last(gameFolder / kStampFile, std::ios::binary);
  std::string lastText((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
  // An unchanged stamp file is not rewritten.
  if (text != lastText && !WriteWhole(gameFolder / kStampFile, std::vector<uint8_t>(text.begin(), text.end())))
    result.error = "cannot write " + (gameFolder / kStampFile).string();
  return result;
}

}  // namespace demo
