#pragma once
// The SDL video subsystem, started once for the whole process by whichever platform piece
// needs it first (window, message boxes, desktop size).
#include <string>

namespace platform {

// Starts SDL video when not started yet; false (with SDL's reason) when there is no display.
bool EnsureSdlVideo(std::string* error = nullptr);
// True when SDL video runs on a driver without a real screen (offscreen, dummy).
bool IsHeadlessVideo();
// Shuts SDL down at the end of the process.
void ShutdownSdlVideo();

// While one exists, the leak checker of sanitizer builds ignores new allocations of this
// thread: the system's OpenGL driver keeps allocations of window and context creation (and
// of shaders it builds for itself) in caches that it never frees, in libraries it unloads
// before the leak check, where no suppression by library name can reach them. Does nothing
// in other builds.
class DriverAllocationScope {
 public:
  DriverAllocationScope();
  ~DriverAllocationScope();
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace platform
