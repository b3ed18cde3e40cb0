// The running program's location and the single-instance lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "platform/host.h"

namespace platform {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

std::string ExecutableFolder() {
  std::string path = ExecutablePath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ModuleFileName() {
  std::string path = ExecutablePath();
  return path.empty() ? path : EnginePath(path);
}

bool AcquireInstanceLock(const std::string& hostFolder) {
  // The lock is on the game folder itself, not on a file inside it: nobody can plant a link
  // or a read-only file in its place, and taking it writes nothing. The descriptor stays
  // open (and locked) until the process ends; the kernel drops the lock even after a crash.
  int fd = open(hostFolder.empty() ? "." : hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // a folder we cannot open cannot be locked by anyone: run unguarded
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  return true;
}

}  // namespace platform
