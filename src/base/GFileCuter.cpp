#include "base/GFileCuter.h"

#include "base/GResult.h"

using namespace gresult;

int32_t GFileCuter::SetPath(const char* path) {
  if (path == nullptr) return kNullPointer;
  path_ = path;
  hasPath_ = true;
  return kOk;
}

int32_t GFileCuter::WriteAt(const void* buffer, uint32_t offset, uint32_t count) {
  if (!hasPath_) return kOpenFailed;
  if (buffer == nullptr) return kNullPointer;
  int32_t result = CreateWrite(path_.c_str());
  if (result == kOk) result = Seek(static_cast<int32_t>(offset));
  if (result == kOk) result = Write(buffer, count);
  int32_t closed = Close();
  return result != kOk ? result : closed;
}

int32_t GFileCuter::ReadAt(void* buffer, uint32_t offset, uint32_t count) {
  if (!hasPath_) return kOpenFailed;
  if (buffer == nullptr) return kNullPointer;
  int32_t result = OpenRead(path_.c_str());
  if (result == kOk) result = Seek(static_cast<int32_t>(offset));
  // The whole range must be there: a file cut short after its index was read is a failure,
  // never a half-filled buffer reported as read.
  if (result == kOk && count != 0 && ReadUpTo(buffer, count) != count) result = kIoFailed;
  if (result == kOk && count == 0) result = kZeroCount;
  int32_t closed = Close();
  return result != kOk ? result : closed;
}
