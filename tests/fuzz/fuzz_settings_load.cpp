// The settings loader on random plain images (the cipher is bypassed: the bytes are what
// deciphering would give): whatever the file holds, reading the record's fields and the
// font check stay inside the record, and the font face reads at most its field's width.
// Seeds: the deciphered settings file a run of the engine writes, and edits of it.
// links: miravell_shell
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <strings.h>

#include "shell/MOSysConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  auto config = std::make_unique<MOSysConfig>();
  config->Initialize();  // as at start-up: the defaults, then the file over them
  config->LoadSystemImage(data, size);
  const SettingsRecord& r = config->Record();
  // An unterminated field (a damaged file) gives all of its bytes, never more.
  if (r.FontFace().size() > SettingsRecord::kFontFaceSize) std::abort();
  // Widened before adding: the fields are any int32 a file holds.
  int64_t sum = int64_t{r.AutoSaveRing()} + r.LastAutoSaveSlot() + r.TextSpeed() + r.MapFlag();
  for (int32_t i = 0; i < SettingsRecord::kFlagCount; ++i) sum += r.GlobalFlag(i);
  for (int32_t n = 0; n < SettingsRecord::kReadMarkCount; n += 97) sum += r.Read(n);
  config->ApplySoundPreset(4);
  static volatile int64_t sink = 0;
  sink = sink + sum;
  // After the check the face is an installed one (in any case) or the default.
  config->CheckFontFace({"IPAGothic"});
  std::string face = config->Record().FontFace();
  if (strcasecmp(face.c_str(), "IPAGothic") != 0 && face != MOSysConfig::kDefaultFontFace) std::abort();
  return 0;
}
