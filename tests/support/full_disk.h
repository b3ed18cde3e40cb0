#pragma once
// A full disk for as long as the object lives: no file of this process (or of a program it
// starts meanwhile) can grow past a few bytes. SIGXFSZ is ignored, so a write past the limit
// fails with EFBIG ("File too large") the way a write to a full disk fails, instead of
// ending the process. The soft limit alone is lowered, so it can be lifted again.
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace testsupport
