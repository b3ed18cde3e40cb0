/*
 * Keeps one platform handle together with its own copy of the file position and an end flag. The
 * public opens differ only in the access mode they pass to OpenWith. Read and Write move the
 * position by the bytes really transferred, and ReadUpTo relies on that to learn how much each
 * Read delivered. A negative handle means closed, and the operations test it before touching the
 * platform.
 */
#include "base/GFile.h"

#include "base/GResult.h"

using namespace gresult;

GFile::~GFile() { Close(); }

// The old file is closed even when the path is null or the new open fails, so a failed open leaves
// the object closed.
int32_t GFile::OpenWith(const char* path, platform::FileAccess access) {
  Close();
  if (path == nullptr) return kOpenFailed;
  handle_ = platform::OpenFile(path, access);
  if (handle_ < 0) return kOpenFailed;
  position_ = 0;
  return kOk;
}

int32_t GFile::CreateReadWrite(const char* path) {
  return OpenWith(path, platform::FileAccess::CreateReadWrite);
}

int32_t GFile::OpenOrCreate(const char* path) {
  return OpenWith(path, platform::FileAccess::OpenOrCreateReadWrite);
}

int32_t GFile::OpenRead(const char* path) { return OpenWith(path, platform::FileAccess::OpenRead); }

int32_t GFile::CreateWrite(const char* path) {
  return OpenWith(path, platform::FileAccess::CreateWrite);
}

// Succeeds on a closed object too, so the opens and the destructor can call it without a check.
int32_t GFile::Close() {
  if (handle_ >= 0) platform::CloseFile(handle_);
  handle_ = -1;
  position_ = 0;
  eof_ = 0;
  return kOk;
}

int32_t GFile::Read(void* buffer, uint32_t count) {
  if (handle_ < 0) return kNotOpen;
  if (buffer == nullptr) return kNullPointer;
  if (count == 0) return kZeroCount;
  int64_t n = platform::ReadFile(handle_, buffer, count);
  if (n < 0) return kIoFailed;
  position_ += static_cast<int32_t>(n);
  // Only a read that yields nothing marks the end: taking exactly the last bytes leaves the flag
  // at 0 until the next Read.
  if (n == 0) eof_ = 1;
  return kOk;
}

int32_t GFile::Write(const void* buffer, uint32_t count) {
  if (handle_ < 0) return kNotOpen;
  if (buffer == nullptr) return kNullPointer;
  if (count == 0) return kZeroCount;
  int64_t n = platform::WriteFile(handle_, buffer, count);
  if (n < 0) return kIoFailed;
  position_ += static_cast<int32_t>(n);
  return kOk;
}

int32_t GFile::Seek(int32_t position) {
  if (handle_ < 0) return kNotOpen;
  eof_ = 0;
  if (!platform::SeekFile(handle_, position)) return kSeekRefused;
  position_ = position;
  return kOk;
}

int32_t GFile::SeekEnd() {
  if (handle_ < 0) return kNotOpen;
  int32_t size = GetSize();
  if (!platform::SeekFile(handle_, size)) return kSeekRefused;
  position_ = size;
  return kOk;
}

int32_t GFile::GetSize() {
  if (handle_ < 0) return kNotOpen;
  int64_t size = platform::FileSize(handle_);
  // Files of 2 GB or more do not fit the engine's sizes; report them as unusable (-1).
  return (size < 0 || size > INT32_MAX) ? -1 : static_cast<int32_t>(size);
}

int64_t GFile::ReadUpTo(void* buffer, uint32_t count) {
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    // Read returns a code and no count, so the bytes delivered are the change in position. With 6
    // bytes left and a count of 10, the reads add up to 6, the next moves nothing, and 6 is
    // returned.
    int32_t before = position_;
    if (Read(bytes + done, count - done) != kOk) return -1;
    if (position_ == before) break;  // the end of the file
    done += static_cast<uint32_t>(position_ - before);
  }
  return done;
}

// Replaces just this open; the others inherited from GFile keep their own access modes.
int32_t GFileRW::OpenOrCreate(const char* path) {
  return OpenWith(path, platform::FileAccess::SharedReadOpenOrCreate);
}

int32_t GFileRW::OpenShared(const char* path) { return OpenWith(path, platform::FileAccess::SharedRead); }
