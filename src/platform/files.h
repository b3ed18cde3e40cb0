#pragma once
// Files for the engine: engine paths are CP932 bytes with '\' separators (doubled separators
// allowed), as the game builds them; the host sees UTF-8 paths with '/'. Each component is
// matched without regard to case, as the game's files were named on a case-insensitive
// file system. Open modes follow the engine's needs: exclusive handles fail while any other
// handle holds the file, shared-read handles coexist with each other.
//
// Only regular files are opened: a folder, FIFO or device at a data file's name is
// unreadable (and never blocks the engine). A handle that may create or write a file never
// follows a symbolic link at the file's own name, so a link planted in the game folder
// cannot redirect a write to a file outside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess {
  CreateReadWrite,        // read+write, exclusive, always create (truncate)
  OpenOrCreateReadWrite,  // read+write, exclusive, open or create
  OpenRead,               // read, exclusive, existing file only
  CreateWrite,            // write, exclusive, always create (truncate)
  SharedReadOpenOrCreate, // read, shared with other readers and writers, open or create
  SharedRead,             // read, shared with other readers and writers, existing file only
};

// Opens a regular file by engine path; returns a descriptor, or -1 on failure (including a
// file held by another handle in a conflicting mode).
int OpenFile(std::string_view enginePath, FileAccess access);
// Bytes moved, or -1 when the system reports a failure.
int64_t ReadFile(int fd, void* buffer, uint32_t count);
int64_t WriteFile(int fd, const void* buffer, uint32_t count);
// Absolute move from the start; false when refused.
bool SeekFile(int fd, int64_t position);
// Size in bytes, or -1.
int64_t FileSize(int fd);
void CloseFile(int fd);
// Replaces a file whole and safely: the bytes go to a new temporary file of a unique name in
// the same folder (never an existing file or link), which takes the old file's permission
// bits, is synced and renamed over the old file; then the folder is synced. A link at the
// file's name is replaced, not followed. False when any step fails: before the rename the
// old file is left as it was; a failed folder sync (after the rename) is reported too, as
// the new contents might then not survive a power loss.
bool ReplaceFile(std::string_view enginePath, const void* bytes, size_t count);
// The same for a host path taken literally (no case matching, '\' is part of a name): for
// tools whose arguments are host paths.
bool ReplaceHostFile(const std::string& hostPath, const void* bytes, size_t count);

// The last write of this thread that failed (a creating open, WriteFile or ReplaceFile) as
// "host path: reason"; empty when none failed since ClearWriteFailure. Lets a tool say why
// a save went wrong where the engine only sees a result code.
std::string LastWriteFailure();
void ClearWriteFailure();

// True when a regular file (or a link to one) is at the path.
bool FileExists(std::string_view enginePath);
// True when a folder (or a link to one) is at the path.
bool FolderExists(std::string_view enginePath);
// When the file was last written, in nanoseconds since 1970; 0 when it cannot be read.
int64_t FileModificationTime(std::string_view enginePath);
// Removes a file, or a link at its name (never what the link points to, never a folder).
// True when nothing is left at the name, including when nothing was there.
bool DeleteFile(std::string_view enginePath);
// Names (CP932) of the entries of a folder that are not folders, in no particular order;
// false when the folder cannot be read.
bool ListFolder(std::string_view engineFolder, std::vector<std::string>* names);

// The check for names read from data files (saves, scripts, definitions) before they are
// joined to the game folder: true only for a relative path that stays inside it. Refused:
// a leading separator (absolute path), a ':' (drive prefix such as "C:" or a
// stream name) and any ".." component. Separators are '\' and '/', found as the engine
// finds them (never the second byte of a double-byte character).
bool IsNameInsideFolder(std::string_view name);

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
