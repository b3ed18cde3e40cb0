// The picture pack "cg\psbpack.dat" (motion files), opened once at start-up and read by
// whoever needs an entry: the character slots load motion files from it, the script
// compile lists its names.
#include <cstdint>

#include "base/GFile.h"
#include "shell/MOSysMain.h"

void MOSysMain::OpenPicturePack(const std::string& path) {
  picturePackPath_.Assign(path.c_str());
  picturePack_.OpenPack(picturePackPath_.GetText());  // a missing pack is an empty index
}

bool MOSysMain::ReadPictureEntry(const char* name, GFileMem* memory) const {
  GPackEntry entry;
  if (memory == nullptr || picturePack_.GetEntryByName(name, &entry) != 0 || entry.size == 0) return false;
  if (entry.offset > static_cast<uint32_t>(INT32_MAX)) return false;
  // A shared read: the pack may be open elsewhere at the same time.
  GFileRW file;
  if (file.OpenShared(picturePackPath_.GetText()) != 0) return false;
  if (memory->Allocate(entry.size) != 0 || file.Seek(static_cast<int32_t>(entry.offset)) != 0) return false;
  return file.ReadUpTo(memory->GetBuffer(), entry.size) == entry.size;
}

bool MOSysMain::HasPictureEntry(const char* name) const {
  GPackEntry entry;
  return picturePack_.GetEntryByName(name, &entry) == 0 && entry.size != 0;
}
