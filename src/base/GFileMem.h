#pragma once
// A file with a memory buffer and its own position: the in-memory image of a whole file.
// Load it, parse or build it through the memory position, save it.
#include <cstdint>
#include <memory>

#include "base/GFile.h"

class GFileMem : public GFile {
 public:
  GFileMem() = default;
  ~GFileMem() override = default;

  // Memory position: a position inside the buffer, else the size and 16.
  int32_t Seek(int32_t position) override;
  // Memory position to the last byte (the terminator of a text).
  int32_t SeekEnd() override;

  // Same size keeps the buffer; else a new uninitialised buffer (size 0 when the
  // allocation fails). Always 0.
  virtual int32_t Allocate(uint32_t size);
  virtual int32_t Free();
  virtual int32_t FillMemory(uint8_t value);
  // count 0 writes as many bytes as the memory position (none: an empty file, result 2).
  // The file is replaced whole (platform::ReplaceFile); on failure (14) the old one stays.
  virtual int32_t SaveToFile(const char* path, uint32_t count);
  // count 0 loads the whole file.
  virtual int32_t LoadFromFile(const char* path, uint32_t count);
  virtual int32_t GetPos() const { return memPos_; }
  virtual int32_t Skip(int32_t delta);
  virtual int32_t WriteMem(const void* source, uint32_t count, uint32_t* written);
  virtual int32_t ReadMem(void* destination, uint32_t count, uint32_t* read);
  virtual int32_t GetMemSize() const { return static_cast<int32_t>(memSize_); }
  virtual uint8_t* GetBuffer() const { return buffer_.get(); }

 protected:
  // Bytes left from the memory position to the end of the buffer.
  uint32_t Remaining() const { return memSize_ - memPos_; }
  void SetPos(uint32_t position) { memPos_ = position; }
  uint32_t Pos() const { return memPos_; }
  uint32_t Size() const { return memSize_; }

 private:
  std::unique_ptr<uint8_t[]> buffer_;
  uint32_t memPos_ = 0;
  uint32_t memSize_ = 0;
};
