// Whole-file replacement that a crash or power loss cannot leave half written: a new
// temporary file beside the target, fsync, rename over the target, fsync of the folder.
// The temporary gets a fresh random name and is created exclusively without following
// links, so nothing planted in the folder (a link at a guessable name) can redirect the
// write; the rename replaces whatever is at the target's name, a link included.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/files.h"
#include "platform/files/write_failure.h"

namespace platform {
namespace {

bool WriteAll(int fd, const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t n = write(fd, at, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    at += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

uint64_t RandomSuffix() {
  uint64_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    value = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
            (static_cast<uint64_t>(getpid()) << 40);
  }
  return value;
}

// Creates "target.XXXXXXXXXXXX" that did not exist before; -1 with errno set when it cannot.
int CreateTemporary(const std::string& target, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%012llx",
                  static_cast<unsigned long long>(RandomSuffix() & 0xFFFFFFFFFFFFull));
    *temporary = target + suffix;
    int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The permission bits the new file takes: those of the regular file it replaces, else the
// ones it was created with.
bool KeepPermissions(int fd, const std::string& target) {
  struct stat old;
  if (lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  return fchmod(fd, old.st_mode & 07777) == 0;
}

bool Fail(const std::string& path, int error) {
  NoteWriteFailure(path, error);
  return false;
}

}  // namespace

bool ReplaceHostFile(const std::string& target, const void* bytes, size_t count) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string temporary;
  int fd = CreateTemporary(target, &temporary);
  if (fd < 0) return Fail(target, errno);
  bool ok = KeepPermissions(fd, target) && WriteAll(fd, bytes, count) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    return Fail(target, error);
  }
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Fail(folder, errno);
  ok = fsync(dir) == 0;
  error = errno;
  close(dir);
  return ok || Fail(folder, error);
}

bool ReplaceFile(std::string_view enginePath, const void* bytes, size_t count) {
  return ReplaceHostFile(HostPath(enginePath), bytes, count);
}

}  // namespace platform
