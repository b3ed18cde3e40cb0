#include "sound/pack_access.h"

#include "base/GResult.h"

bool FindPackEntry(const GFilePack* pack, const char* name, GPackEntry& entry) {
  if (!pack || !name || pack->Count() == 0) return false;
  return pack->GetEntryByName(name, &entry) == gresult::kOk && entry.size > 0;
}

bool ReadPackRange(const char* packPath, const GPackEntry& entry, GFileMem& memory) {
  // Shared reading: a stream may hold the same pack open.
  GFileRW file;
  if (!packPath || file.OpenShared(packPath) != gresult::kOk) return false;
  // The pack may have changed since its index was read: check the range against the file.
  const int32_t size = file.GetSize();
  if (size < 0 || entry.offset > uint32_t(size) || entry.size > uint32_t(size) - entry.offset ||
      file.Seek(int32_t(entry.offset)) != gresult::kOk)
    return false;
  memory.Allocate(entry.size);
  if (memory.GetMemSize() != int32_t(entry.size)) return false;
  return file.ReadUpTo(memory.GetBuffer(), entry.size) == entry.size;
}
