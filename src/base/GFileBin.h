#pragma once
// Typed little-endian access at the memory position, without alignment, for compiled
// scripts, save data and settings. Every access is checked against the buffer: a write that
// does not fit returns 16 and writes nothing; a read that does not fit returns 0 (or an empty
// text), moves nothing and leaves 16 in Result() until ClearResult(), so a parser can read a
// record field by field and check once.
#include <cstdint>

#include "base/GFileMem.h"

class GFileBin : public GFileMem {
 public:
  virtual int32_t PutBytes(const void* source, uint32_t count);
  // The text with its terminating 0.
  virtual int32_t PutString(const char* text);
  virtual int32_t PutDouble(double value);
  virtual int32_t PutFloat(float value);
  virtual int32_t PutInt32(int32_t value);
  virtual int32_t PutUInt32(uint32_t value) { return PutInt32(static_cast<int32_t>(value)); }
  virtual int32_t PutInt16(int16_t value);
  virtual int32_t PutUInt16(uint16_t value) { return PutInt16(static_cast<int16_t>(value)); }
  virtual int32_t PutInt8(int8_t value);
  virtual int32_t PutUInt8(uint8_t value) { return PutInt8(static_cast<int8_t>(value)); }

  virtual int8_t GetInt8();
  virtual uint8_t GetUInt8() { return static_cast<uint8_t>(GetInt8()); }
  virtual int16_t GetInt16();
  virtual uint16_t GetUInt16() { return static_cast<uint16_t>(GetInt16()); }
  virtual int32_t GetInt32();
  virtual uint32_t GetUInt32() { return static_cast<uint32_t>(GetInt32()); }
  virtual float GetFloat();
  virtual double GetDouble();
  // Copies bytes until a 0 byte or until maximum bytes were copied, terminates the
  // destination (which holds maximum + 1 bytes) and moves past the bytes copied plus one.
  // A text that runs into the end of the buffer is cut there (16 in Result()).
  virtual int32_t GetString(char* destination, uint32_t maximum);
  virtual int32_t GetBytes(void* destination, uint32_t count);

  // 0, or 16 once any read went past the buffer since the last ClearResult.
  int32_t Result() const { return readResult_; }
  void ClearResult() { readResult_ = 0; }

 private:
  // Copies count bytes out and advances; false (and the result 16) when they are not there.
  bool Take(void* destination, uint32_t count);
  template <typename Unsigned>
  int32_t PutLittle(Unsigned value);
  template <typename Unsigned>
  Unsigned GetLittle();

  int32_t readResult_ = 0;
};
