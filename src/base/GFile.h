#pragma once
// File objects of the engine. GFile wraps one operating-system file handle; every operation
// returns a result code of base/GResult.h. GFileRW is the shared-read handle used to read a
// range of a file that another object keeps open (pack entries, streamed sounds).
#include <cstdint>

#include "platform/files.h"

class GFile {
 public:
  GFile() = default;
  GFile(const GFile&) = delete;
  GFile& operator=(const GFile&) = delete;
  virtual ~GFile();

  // Each open closes first, returns 13 on failure and sets the position to 0 on success.
  virtual int32_t CreateReadWrite(const char* path);
  virtual int32_t OpenOrCreate(const char* path);
  virtual int32_t OpenRead(const char* path);
  virtual int32_t CreateWrite(const char* path);
  virtual int32_t Close();
  // A short read is success; a read of 0 bytes sets the end flag.
  virtual int32_t Read(void* buffer, uint32_t count);
  virtual int32_t Write(const void* buffer, uint32_t count);
  virtual int32_t IsEof() const { return eof_; }
  virtual int32_t Tell() const { return position_; }
  virtual int32_t Seek(int32_t position);
  virtual int32_t SeekEnd();
  // The file size, or 12 when no file is open.
  virtual int32_t GetSize();

  bool IsOpen() const { return handle_ >= 0; }
  // Reads until count bytes are in or the file ends: the bytes read, or -1 on a failure.
  int64_t ReadUpTo(void* buffer, uint32_t count);

 protected:
  int32_t OpenWith(const char* path, platform::FileAccess access);

 private:
  int handle_ = -1;
  int32_t position_ = 0;
  int32_t eof_ = 0;
};

class GFileRW : public GFile {
 public:
  // Opens for reading, shared with other readers and writers; creates a missing file.
  int32_t OpenOrCreate(const char* path) override;
  // The same for an existing file only (13 when it is missing).
  int32_t OpenShared(const char* path);
};
