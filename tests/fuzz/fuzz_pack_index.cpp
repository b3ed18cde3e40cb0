// Pack files with arbitrary bytes: the index is read, every entry is looked up and read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/GFilePack.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/dev/shm/miravell-fuzz-pack-" + std::to_string(getpid());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  GFilePack pack;
  std::string enginePath = platform::EnginePath(path);
  if (pack.OpenPack(enginePath.c_str()) != 0) return 0;
  for (int32_t i = 0; i < pack.Count(); ++i) {
    GFileMem entry;
    pack.ReadByName(pack.NameAt(i), &entry);
    GPackEntry record;
    pack.GetEntryById(pack.EntryAt(i).id, &record);
    if (record.offset + uint64_t{record.size} > size) __builtin_trap();  // must lie in the file
  }
  return 0;
}
