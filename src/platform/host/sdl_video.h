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

}  // namespace platform
