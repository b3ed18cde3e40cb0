// The last failed write of each thread, as a path and the system's reason.
#include "platform/files/write_failure.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/files.h"

namespace platform {
namespace {

thread_local std::string lastWriteFailure;

}  // namespace

void NoteWriteFailure(const std::string& hostPath, int error) {
  lastWriteFailure = hostPath + ": " + std::strerror(error);
}

std::string PathOfDescriptor(int fd) {
  char buffer[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "descriptor " + std::to_string(fd);
}

std::string LastWriteFailure() { return lastWriteFailure; }

void ClearWriteFailure() { lastWriteFailure.clear(); }

}  // namespace platform
