#pragma once
// Files for the engine: engine paths are CP932 bytes with '\' separators (doubled separators
// allowed), as the game builds them; the host sees UTF-8 paths with '/'. Each component is
// matched without regard to case, as the game's files were named on a case-insensitive
// file system. Open modes follow the engine's needs: exclusive handles fail while any other
// handle holds the file, shared-read handles coexist with each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class FileAccess {
  CreateReadWrite,        // read+write, exclusive, always create (truncate)
  OpenOrCreateReadWrite,  // read+write, exclusive, open or create
  OpenRead,               // read, exclusive, existing file only
  CreateWrite,            // write, exclusive, always create (truncate)
  SharedReadOpenOrCreate, // read, shared with other readers and writers, open or create
  SharedRead,             // read, shared with other readers and writers, existing file only
};

// Opens a file by engine path; returns a descriptor, or -1 on failure (including a file held
// by another handle in a conflicting mode).
int OpenFile(std::string_view enginePath, FileAccess access);
// Bytes moved, or -1 when the system reports a failure.
int64_t ReadFile(int fd, void* buffer, uint32_t count);
int64_t WriteFile(int fd, const void* buffer, uint32_t count);
// Absolute move from the start; false when refused.
bool SeekFile(int fd, int64_t position);
// Size in bytes, or -1.
int64_t FileSize(int fd);
void CloseFile(int fd);
// Replaces a file whole and safely: the bytes go to a temporary file in the same folder,
// which is synced and renamed over the old file, and the folder is synced. On failure the
// old file is left as it was and false is returned.
bool ReplaceFile(std::string_view enginePath, const void* bytes, size_t count);

// Host path (UTF-8, '/') of an engine path. Existing components are found without regard
// to case; missing ones are kept as written. An engine path that starts with a drive letter
// is placed under that drive's mount point when one is known (see SetDriveRoot).
std::string HostPath(std::string_view enginePath);
// Engine path (CP932, '\') of a host path, as the engine would build it.
std::string EnginePath(std::string_view hostPath);
// Gives a drive letter (e.g. 'Q') a host folder, so that "Q:\setup\..." reaches it.
void SetDriveRoot(char letter, std::string_view hostFolder);
// Removes every drive mapping.
void ClearDriveRoots();

// Text conversions at the host boundary. Bytes that do not convert are kept as they are.
std::string Utf8FromCp932(std::string_view cp932);
std::string Cp932FromUtf8(std::string_view utf8);

}  // namespace platform
