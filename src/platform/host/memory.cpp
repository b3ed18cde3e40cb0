// Large-page advice for big buffers and the heap (Linux transparent huge pages) and the
// resident memory of the process.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"

namespace platform {

void AdviseLargeBuffer(void* data, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  // Only whole large pages inside the buffer; the advice is a hint and may be refused.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::string LargePageTunables(const std::string& hugePageMode, const char* tunables) {
  constexpr const char* kTunable = "glibc.malloc.hugetlb";
  // "[always]" gives large pages without asking; "[never]" refuses them.
  if (hugePageMode.find("[madvise]") == std::string::npos) return {};
  const std::string present = tunables != nullptr ? tunables : "";
  if (present.find(kTunable) != std::string::npos) return {};
  return (present.empty() ? "" : present + ":") + kTunable + "=1";
}

void RestartWithLargePageHeap(char** argv) {
  std::string mode;
  if (FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, file) != nullptr) mode = line;
    std::fclose(file);
  }
  const std::string tunables = LargePageTunables(mode, std::getenv("GLIBC_TUNABLES"));
  if (tunables.empty()) return;
  // By its own file's name, so that the system still shows the program by its name.
  const std::string program = ExecutablePath();
  if (program.empty() || setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
  execv(program.c_str(), argv);
  // The program goes on with the usual pages; the tunable left behind changes nothing here.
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
