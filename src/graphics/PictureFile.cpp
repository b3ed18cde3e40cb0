/*
 * Turns a picture name into decoded pixels. The name is checked first, the file is read whole into
 * memory, a ".gax" is deciphered into a second buffer, and the platform's decoder gets the result
 * with the side limit. Nothing is kept here between calls: each one opens its own file and builds
 * its own cipher, as the read-ahead's worker threads call in side by side.
 */
#include "graphics/PictureFile.h"

#include "base/GFile.h"
#include "base/GSecret.h"
#include "base/GString.h"
#include "platform/files.h"

namespace {

// Whole files above this size are no picture of the game (an 8192 x 8192 picture stored
// without compression is 256 MB).
constexpr int32_t kMaxPictureFileSize = 300 << 20;

bool ReadWholeFile(const std::string& enginePath, std::vector<uint8_t>* bytes) {
  GFileRW file;
  if (file.OpenShared(enginePath.c_str()) != 0) return false;
  int32_t size = file.GetSize();
  // Checked before the resize, so an oversized file costs no allocation; an empty file counts as
  // unreadable.
  if (size <= 0 || size > kMaxPictureFileSize) return false;
  bytes->resize(static_cast<size_t>(size));
  return file.ReadUpTo(bytes->data(), static_cast<uint32_t>(size)) == size;
}

bool FileReadable(const std::string& enginePath) {
  GFileRW file;
  return file.OpenShared(enginePath.c_str()) == 0;
}

// Motion-file names are compared without regard to case, as Windows file names are.
bool ContainsMotionSuffix(const std::string& name) {
  // Adding to i rather than subtracting from size() keeps names under four characters from
  // wrapping the unsigned bound. The suffix counts anywhere: "a.PSB" matches at i = 1.
  for (size_t i = 0; i + 4 <= name.size(); ++i)
    if (GCompareNoCase(name.substr(i, 4).c_str(), ".psb") == 0) return true;
  return false;
}

std::string PicturePath(const std::string& gameFolder, const std::string& file) { return gameFolder + "cg\\" + file; }

}  // namespace

bool DecodePictureFile(const uint8_t* data, size_t size, bool enciphered, platform::DecodedPicture* picture) {
  if (!enciphered) return platform::DecodePicture(data, size, kMaxPictureSide, picture);
  // The cipher takes 32-bit lengths, and the cast below would cut a larger size short.
  if (size > UINT32_MAX) return false;
  GSecret cipher;
  uint32_t length = static_cast<uint32_t>(size);
  std::vector<uint8_t> plain(cipher.DecodedSize(length));
  uint32_t plainLength = 0;
  if (plain.empty() || cipher.Decrypt(data, length, plain.data(), static_cast<uint32_t>(plain.size()), &plainLength) != 0)
    return false;
  return platform::DecodePicture(plain.data(), plainLength, kMaxPictureSide, picture);
}

// Picture names come from scripts and save data: only names inside the game folder are read.
bool LoadPictureFile(const std::string& gameFolder, const std::string& name, platform::DecodedPicture* picture) {
  if (!platform::IsNameInsideFolder(name)) return false;
  std::vector<uint8_t> bytes;
  // A ".gax" that can be read settles the result: if it does not decode, the ".png" is not tried.
  if (ReadWholeFile(PicturePath(gameFolder, name + ".gax"), &bytes))
    return DecodePictureFile(bytes.data(), bytes.size(), true, picture);
  return ReadWholeFile(PicturePath(gameFolder, name + ".png"), &bytes) &&
         DecodePictureFile(bytes.data(), bytes.size(), false, picture);
}

bool PictureFileExists(const std::string& gameFolder, const std::string& name) {
  if (name.empty() || !platform::IsNameInsideFolder(name)) return false;
  if (ContainsMotionSuffix(name)) return FileReadable(PicturePath(gameFolder, name));
  return FileReadable(PicturePath(gameFolder, name + ".png")) || FileReadable(PicturePath(gameFolder, name + ".gax"));
}

bool ReadPictureFolderFile(const std::string& gameFolder, const std::string& name, std::vector<uint8_t>* bytes) {
  return !name.empty() && platform::IsNameInsideFolder(name) && ReadWholeFile(PicturePath(gameFolder, name), bytes);
}
