// Large-page advice for big buffers (Linux transparent huge pages) and the resident memory
// of the process.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"

namespace platform {

void AdviseLargeBuffer(void* data, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  // Only whole large pages inside the buffer; the advice is a hint and may be refused.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

ResidentMemory ReadResidentMemory() {
  ResidentMemory memory;
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return memory;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) memory.currentKb = std::atol(line + 6);
    if (std::strncmp(line, "VmHWM:", 6) == 0) memory.peakKb = std::atol(line + 6);
  }
  std::fclose(status);
  return memory;
}

}  // namespace platform
