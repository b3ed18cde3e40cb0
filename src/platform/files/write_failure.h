#pragma once
// Inside the file layer: records the last failed write of the thread (see LastWriteFailure).
#include <string>

namespace platform {

// Records "hostPath: reason of error (an errno value)".
void NoteWriteFailure(const std::string& hostPath, int error);
// The host path behind a descriptor, for failures reported by descriptor only.
std::string PathOfDescriptor(int fd);

}  // namespace platform
