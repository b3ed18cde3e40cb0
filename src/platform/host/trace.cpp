// The run record of automated runs (see Trace in host.h).
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/host.h"

namespace platform {

void Trace(const std::string& line) {
  static std::mutex mutex;
  static const char* path = std::getenv("MIRAVELL_TRACE");
  if (path == nullptr || *path == '\0') return;
  std::lock_guard lock(mutex);
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

}  // namespace platform
