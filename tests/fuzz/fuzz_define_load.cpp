// The definitions reader on random plain record streams (the cipher is bypassed): it must
// never read outside the stream, and a stream it refuses leaves every table empty.
// links: miravell_script
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/MOSceSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  MOSceSystem system;
  if (!system.ReadDefinitions(data, static_cast<uint32_t>(size))) {
    if (system.PictureCount() != 0 || !system.AnimeDefinitions().empty() || system.PatternIndex("a") != -1) std::abort();
    return 0;
  }
  // Lookups over whatever was read stay inside the tables.
  for (int32_t i = -1; i <= system.PictureCount(); ++i) system.FindPicture(system.PictureName(i));
  system.PatternNumber(system.PatternIndex("a"));
  system.SaveCommentFor("a");
  return 0;
}
