// The developer window-position text ("DebugWindowSetting.ini") may be damaged or hostile.
// links: miravell_shell
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/WindowPositionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GFileText text;
  text.Allocate(static_cast<uint32_t>(size));
  if (size > 0 && text.GetBuffer() != nullptr) std::memcpy(text.GetBuffer(), data, size);
  text.SetTextPos(0);
  int32_t left = 0, top = 0;
  ReadWindowPosition(text, &left, &top);
  return 0;
}
