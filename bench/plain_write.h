#pragma once
// The baseline of the save benchmarks: bytes written to a file with plain write calls and
// made durable with fsync, as the engine's safe replace is compared against.
#include <fcntl.h>
#include <unistd.h>

#include <string>

inline void PlainWriteAndSync(const std::string& path, const void* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  fsync(fd);
  close(fd);
}
