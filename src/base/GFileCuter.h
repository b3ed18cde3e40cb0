#pragma once
// A file with a stored path that reads or writes one byte range of it, opening and closing
// the file around each access.
#include <cstdint>
#include <string>

#include "base/GFile.h"

class GFileCuter : public GFile {
 public:
  virtual int32_t SetPath(const char* path);
  // Recreates the file, then writes count bytes at offset.
  virtual int32_t WriteAt(const void* buffer, uint32_t offset, uint32_t count);
  // Reads count bytes at offset (exclusive open for the one read).
  virtual int32_t ReadAt(void* buffer, uint32_t offset, uint32_t count);

  bool HasPath() const { return hasPath_; }
  const char* Path() const { return hasPath_ ? path_.c_str() : nullptr; }

 private:
  std::string path_;
  bool hasPath_ = false;
};
