// Open, read, write, seek and close over POSIX descriptors. Exclusive handles take an
// exclusive lock and shared readers a shared one, both without waiting, so a file held
// exclusively cannot be opened again until it is closed, as the engine's files expect.
// Opens never wait: a FIFO at a file's name would block a plain open until a writer came,
// so every open is non-blocking and anything but a regular file is refused.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/files/write_failure.h"

namespace platform {

int OpenFile(std::string_view enginePath, FileAccess access) {
  std::string path = HostPath(enginePath);
  // A handle that can create or write a file does not follow a link at its name.
  const int creating = O_CREAT | O_NOFOLLOW;
  int flags = O_CLOEXEC | O_NONBLOCK;
  int lock = LOCK_EX;
  switch (access) {
    case FileAccess::CreateReadWrite: flags |= O_RDWR | creating; break;
    case FileAccess::OpenOrCreateReadWrite: flags |= O_RDWR | creating; break;
    case FileAccess::OpenRead: flags |= O_RDONLY; break;
    case FileAccess::CreateWrite: flags |= O_WRONLY | creating; break;
    case FileAccess::SharedReadOpenOrCreate: flags |= O_RDONLY | creating; lock = LOCK_SH; break;
    case FileAccess::SharedRead: flags |= O_RDONLY; lock = LOCK_SH; break;
  }
  bool writing = (flags & O_CREAT) != 0;
  auto refuse = [&](int fd, int error) {
    if (fd >= 0) close(fd);
    if (writing) NoteWriteFailure(path, error);
    return -1;
  };
  int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) return refuse(fd, errno);
  struct stat info;
  if (fstat(fd, &info) != 0) return refuse(fd, errno);
  if (!S_ISREG(info.st_mode)) return refuse(fd, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  if (flock(fd, lock | LOCK_NB) != 0) return refuse(fd, errno);
  // Truncate only once the lock is ours, so a held file is never emptied by a failed open.
  bool truncate = access == FileAccess::CreateReadWrite || access == FileAccess::CreateWrite;
  if (truncate && ftruncate(fd, 0) != 0) return refuse(fd, errno);
  // Reads and writes of the regular file wait as usual.
  if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return refuse(fd, errno);
  return fd;
}

int64_t ReadFile(int fd, void* buffer, uint32_t count) {
  ssize_t n;
  do {
    n = read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

int64_t WriteFile(int fd, const void* buffer, uint32_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      NoteWriteFailure(PathOfDescriptor(fd), n < 0 ? errno : ENOSPC);
      return -1;
    }
    done += static_cast<uint32_t>(n);
  }
  return done;
}

bool SeekFile(int fd, int64_t position) {
  return position >= 0 && lseek(fd, position, SEEK_SET) == position;
}

int64_t FileSize(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

void CloseFile(int fd) {
  if (fd >= 0) close(fd);
}

}  // namespace platform
