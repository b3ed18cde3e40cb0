#pragma once
// Little-endian fields read from and written to byte buffers, for the compiled script, the
// definitions stream and the line records. The reader never goes past its end: a field
// that does not fit gives false and moves nothing.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace script {

class ByteReader {
 public:
  ByteReader(const uint8_t* bytes, size_t end, size_t at = 0) : bytes_(bytes), end_(end), at_(at) {}

  size_t At() const { return at_; }
  size_t Left() const { return at_ <= end_ ? end_ - at_ : 0; }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    at_ += n;
    return true;
  }
  // An unsigned field of 1, 2, 4 or 8 bytes.
  bool Unsigned(size_t width, uint64_t* out) {
    if (Left() < width) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += width;
    *out = v;
    return true;
  }
  bool U32(uint32_t* out) {
    uint64_t v = 0;
    if (!Unsigned(4, &v)) return false;
    *out = static_cast<uint32_t>(v);
    return true;
  }
  bool I32(int32_t* out) {
    uint32_t v = 0;
    if (!U32(&v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
  }
  bool Real(double* out) {
    uint64_t bits = 0;
    if (!Unsigned(8, &bits)) return false;
    std::memcpy(out, &bits, sizeof bits);
    return true;
  }
  // A NUL-terminated string of at most maximum bytes; moves past its terminator.
  bool String(std::string_view* out, size_t maximum = SIZE_MAX) {
    size_t room = Left() < maximum ? Left() : maximum + 1;
    const void* nul = room != 0 ? std::memchr(bytes_ + at_, 0, room) : nullptr;
    if (nul == nullptr) return false;
    size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (bytes_ + at_));
    *out = std::string_view(reinterpret_cast<const char*>(bytes_ + at_), length);
    at_ += length + 1;
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t end_;
  size_t at_;
};

// Appends value as width little-endian bytes.
inline void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutReal(std::vector<uint8_t>& out, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  PutLittleEndian(out, bits, 8);
}

}  // namespace script
