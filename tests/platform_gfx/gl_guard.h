#pragma once
// OpenGL tests run on Mesa's llvmpipe without a display. Its shader compiler registers unwind
// tables while holding the unwinder's lock; a sanitizer told to unwind slowly on every
// allocation (fast_unwind_on_malloc=0) then waits for that lock forever. Such runs skip the
// tests that draw instead of hanging.
#include <cstdlib>
#include <cstring>

namespace testsupport {

inline const char* OpenGLSkipReason() {
  const char* options = std::getenv("ASAN_OPTIONS");
  if (options != nullptr && std::strstr(options, "fast_unwind_on_malloc=0") != nullptr)
    return "slow unwinding on every allocation deadlocks inside the OpenGL driver's shader compiler";
  return nullptr;
}

}  // namespace testsupport
