/*
 * Writes and reads typed values at the buffer's current position, which moves past each value that
 * fits. Numbers become unsigned integers of the same width and pass through PutLittle or
 * GetLittle, so byte order is handled in one place and floating-point values keep their exact
 * bits. Writes report failure in their return value. Numeric reads have no room for a code, so
 * they record it in readResult_, which later successful reads do not clear.
 */
#include "base/GFileBin.h"

#include <bit>
#include <cstring>

#include "base/GResult.h"
#include "base/LittleEndian.h"

using namespace gresult;


int32_t GFileBin::PutBytes(const void* source, uint32_t count) {
  if (GetBuffer() == nullptr) return kNoBuffer;
  if (count == 0) return kOk;
  if (source == nullptr) return kNullPointer;
  // Checked before copying, so a value is written whole or not at all.
  if (count > Remaining()) return kOutOfRange;
  std::memcpy(GetBuffer() + Pos(), source, count);
  SetPos(Pos() + count);
  return kOk;
}

int32_t GFileBin::PutString(const char* text) {
  if (text == nullptr) return kNullPointer;
  // An empty text still takes one byte, its terminator.
  return PutBytes(text, static_cast<uint32_t>(std::strlen(text)) + 1);
}

template <typename Unsigned>
int32_t GFileBin::PutLittle(Unsigned value) {
  uint8_t bytes[sizeof(Unsigned)];
  StoreLittle(bytes, value);
  return PutBytes(bytes, sizeof bytes);
}

int32_t GFileBin::PutDouble(double value) { return PutLittle(std::bit_cast<uint64_t>(value)); }
int32_t GFileBin::PutFloat(float value) { return PutLittle(std::bit_cast<uint32_t>(value)); }
int32_t GFileBin::PutInt32(int32_t value) { return PutLittle(static_cast<uint32_t>(value)); }
int32_t GFileBin::PutInt16(int16_t value) { return PutLittle(static_cast<uint16_t>(value)); }
int32_t GFileBin::PutInt8(int8_t value) { return PutLittle(static_cast<uint8_t>(value)); }

template <typename Unsigned>
Unsigned GFileBin::GetLittle() {
  uint8_t bytes[sizeof(Unsigned)] = {};
  // A failed Take leaves the position alone, so the 0 returned here can be told from a stored 0
  // only through Result().
  return Take(bytes, sizeof bytes) ? LoadLittle<Unsigned>(bytes) : Unsigned{0};
}

int8_t GFileBin::GetInt8() { return static_cast<int8_t>(GetLittle<uint8_t>()); }
int16_t GFileBin::GetInt16() { return static_cast<int16_t>(GetLittle<uint16_t>()); }
int32_t GFileBin::GetInt32() { return static_cast<int32_t>(GetLittle<uint32_t>()); }
float GFileBin::GetFloat() { return std::bit_cast<float>(GetLittle<uint32_t>()); }
double GFileBin::GetDouble() { return std::bit_cast<double>(GetLittle<uint64_t>()); }

bool GFileBin::Take(void* destination, uint32_t count) {
  if (GetBuffer() == nullptr || count > Remaining()) {
    readResult_ = kOutOfRange;
    return false;
  }
  std::memcpy(destination, GetBuffer() + Pos(), count);
  SetPos(Pos() + count);
  return true;
}

// The destination is emptied before the buffer is checked, so it holds a valid text on every path
// past the null test.
int32_t GFileBin::GetString(char* destination, uint32_t maximum) {
  if (destination == nullptr) return kNullPointer;
  destination[0] = '\0';
  if (GetBuffer() == nullptr) {
    readResult_ = kOutOfRange;
    return kNoBuffer;
  }
  const uint8_t* bytes = GetBuffer();
  uint32_t position = Pos();
  uint32_t copied = 0;
  while (copied < maximum && position + copied < Size() && bytes[position + copied] != 0) {
    destination[copied] = static_cast<char>(bytes[position + copied]);
    ++copied;
  }
  destination[copied] = '\0';
  // Past the bytes copied and one more: the terminator, or (for a text longer than the
  // maximum) one byte of the text itself.
  if (position + copied + 1 > Size()) {
    SetPos(Size());
    readResult_ = kOutOfRange;
    return kOutOfRange;
  }
  SetPos(position + copied + 1);
  return kOk;
}

int32_t GFileBin::GetBytes(void* destination, uint32_t count) {
  // Zero bytes succeed even with a null destination or no buffer, and leave Result() unchanged.
  if (count == 0) return kOk;
  if (destination == nullptr) return kNullPointer;
  return Take(destination, count) ? kOk : kOutOfRange;
}
