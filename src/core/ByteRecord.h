#pragma once
// A fixed-size byte record read and written field by field, little-endian, so that its
// bytes are exactly the stored form. Fields outside the record read as 0 and are not
// written; text fields always read as at most their width and are stored with a
// terminator.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <size_t N>
class ByteRecord {
 public:
  static constexpr size_t kSize = N;

  std::array<uint8_t, N>& Bytes() { return bytes_; }
  const std::array<uint8_t, N>& Bytes() const { return bytes_; }
  void Clear() { bytes_.fill(0); }

  uint8_t U8(size_t at) const { return at < N ? bytes_[at] : 0; }
  void SetU8(size_t at, uint8_t v) {
    if (at < N) bytes_[at] = v;
  }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(Raw(at, 2)); }
  void SetU16(size_t at, uint16_t v) { PutRaw(at, v, 2); }
  int32_t I32(size_t at) const { return static_cast<int32_t>(static_cast<uint32_t>(Raw(at, 4))); }
  void SetI32(size_t at, int32_t v) { PutRaw(at, static_cast<uint32_t>(v), 4); }
  double F64(size_t at) const {
    uint64_t bits = Raw(at, 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void SetF64(size_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutRaw(at, bits, 8);
  }
  // The text of a field of width bytes: up to its terminator, at most width bytes.
  std::string Text(size_t at, size_t width) const {
    if (at >= N || width > N - at) return std::string();
    const char* p = reinterpret_cast<const char*>(bytes_.data() + at);
    return std::string(p, strnlen(p, width));
  }
  // Stores at most width - 1 bytes and a terminator; the rest of the field becomes 0.
  void SetText(size_t at, size_t width, std::string_view text) {
    if (at >= N || width == 0 || width > N - at) return;
    size_t n = text.size() < width - 1 ? text.size() : width - 1;
    std::memset(bytes_.data() + at, 0, width);
    std::memcpy(bytes_.data() + at, text.data(), n);
  }
  // Forces a terminator into the last byte of a text field (for untrusted records).
  void TerminateText(size_t at, size_t width) {
    if (at < N && width > 0 && width <= N - at) bytes_[at + width - 1] = 0;
  }

 private:
  uint64_t Raw(size_t at, size_t width) const {
    if (at >= N || width > N - at) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(bytes_[at + i]) << (8 * i);
    return v;
  }
  void PutRaw(size_t at, uint64_t v, size_t width) {
    if (at >= N || width > N - at) return;
    for (size_t i = 0; i < width; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }

  std::array<uint8_t, N> bytes_{};
};
