// Large-page advice for big buffers (Linux transparent huge pages).
#include <sys/mman.h>

#include <cstdint>

#include "platform/host.h"

namespace platform {

void AdviseLargeBuffer(void* data, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  // Only whole large pages inside the buffer; the advice is a hint and may be refused.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace platform
