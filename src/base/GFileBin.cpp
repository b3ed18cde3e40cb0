#include "base/GFileBin.h"

#include <cstring>

#include "base/GResult.h"

using namespace gresult;

namespace {

// Little-endian byte images of the typed values, independent of the host's byte order.
template <typename Unsigned>
void StoreLittle(uint8_t* out, Unsigned value) {
  for (size_t i = 0; i < sizeof(Unsigned); ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename Unsigned>
Unsigned LoadLittle(const uint8_t* in) {
  Unsigned value = 0;
  for (size_t i = 0; i < sizeof(Unsigned); ++i) value |= static_cast<Unsigned>(in[i]) << (8 * i);
  return value;
}

}  // namespace

int32_t GFileBin::PutBytes(const void* source, uint32_t count) {
  if (GetBuffer() == nullptr) return kNoBuffer;
  if (count == 0) return kOk;
  if (source == nullptr) return kNullPointer;
  if (count > Remaining()) return kOutOfRange;
  std::memcpy(GetBuffer() + Pos(), source, count);
  SetPos(Pos() + count);
  return kOk;
}

int32_t GFileBin::PutString(const char* text) {
  if (text == nullptr) return kNullPointer;
  return PutBytes(text, static_cast<uint32_t>(std::strlen(text)) + 1);
}

int32_t GFileBin::PutDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[8];
  StoreLittle(bytes, bits);
  return PutBytes(bytes, sizeof bytes);
}

int32_t GFileBin::PutFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[4];
  StoreLittle(bytes, bits);
  return PutBytes(bytes, sizeof bytes);
}

int32_t GFileBin::PutInt32(int32_t value) {
  uint8_t bytes[4];
  StoreLittle(bytes, static_cast<uint32_t>(value));
  return PutBytes(bytes, sizeof bytes);
}

int32_t GFileBin::PutInt16(int16_t value) {
  uint8_t bytes[2];
  StoreLittle(bytes, static_cast<uint16_t>(value));
  return PutBytes(bytes, sizeof bytes);
}

int32_t GFileBin::PutInt8(int8_t value) {
  uint8_t byte = static_cast<uint8_t>(value);
  return PutBytes(&byte, 1);
}

bool GFileBin::Take(void* destination, uint32_t count) {
  if (GetBuffer() == nullptr || count > Remaining()) {
    readResult_ = kOutOfRange;
    return false;
  }
  std::memcpy(destination, GetBuffer() + Pos(), count);
  SetPos(Pos() + count);
  return true;
}

int8_t GFileBin::GetInt8() {
  uint8_t byte = 0;
  Take(&byte, 1);
  return static_cast<int8_t>(byte);
}

int16_t GFileBin::GetInt16() {
  uint8_t bytes[2] = {};
  return Take(bytes, 2) ? static_cast<int16_t>(LoadLittle<uint16_t>(bytes)) : 0;
}

int32_t GFileBin::GetInt32() {
  uint8_t bytes[4] = {};
  return Take(bytes, 4) ? static_cast<int32_t>(LoadLittle<uint32_t>(bytes)) : 0;
}

float GFileBin::GetFloat() {
  uint8_t bytes[4] = {};
  if (!Take(bytes, 4)) return 0.0f;
  uint32_t bits = LoadLittle<uint32_t>(bytes);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double GFileBin::GetDouble() {
  uint8_t bytes[8] = {};
  if (!Take(bytes, 8)) return 0.0;
  uint64_t bits = LoadLittle<uint64_t>(bytes);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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
  if (count == 0) return kOk;
  if (destination == nullptr) return kNullPointer;
  return Take(destination, count) ? kOk : kOutOfRange;
}
