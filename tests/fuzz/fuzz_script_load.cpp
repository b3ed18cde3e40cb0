// The compiled-script loader on random plain images (the cipher is bypassed: the bytes are
// what deciphering would give). A loaded image is walked record by record as the
// interpreter would, and every text and jump it names must be inside the image.
// links: miravell_script
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "script/ScriptImage.h"
#include "script/ScriptRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 21)) return 0;
  script::ScriptImage image;
  if (!image.Load(std::vector<uint8_t>(data, data + size))) return 0;
  script::Record record;
  for (uint32_t at = script::ScriptImage::kHeaderSize; at < image.CodeEnd(); at += record.size) {
    if (!script::DecodeRecord(image.Bytes().data(), image.CodeEnd(), at, &record)) std::abort();
    for (const script::Operand& o : record.operands) {
      if (o.field == script::Field::Text && (o.number < 0 || static_cast<size_t>(o.number) >= image.TextCount()))
        std::abort();
      if (o.field == script::Field::Slot && static_cast<uint32_t>(o.number) >= image.CodeEnd()) std::abort();
    }
  }
  return 0;
}
