#pragma once
// The one bounds-checked little-endian byte module of the engine, over LittleEndian.h:
//   ConstByteSpan / ByteSpan  fields at fixed offsets of a fixed byte span (records): a read
//                             outside the span gives 0 or an empty text, a write outside it
//                             is dropped;
//   ByteReader                fields read one after another from a span: a field that does
//                             not fit gives false and moves nothing;
//   ByteWriter                fields written at a position that can be moved back (to patch
//                             a reserved field), growing the bytes up to a limit: a write
//                             that would pass the limit gives false and writes nothing.
// Reals are 8-byte IEEE doubles; strings are stored with a terminating 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/LittleEndian.h"

class ConstByteSpan {
 public:
  ConstByteSpan(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  // True when width bytes from at lie inside the span.
  bool Fits(size_t at, size_t width) const { return at <= size_ && width <= size_ - at; }

  uint8_t U8(size_t at) const { return Fits(at, 1) ? data_[at] : 0; }
  uint16_t U16(size_t at) const { return Load<uint16_t>(at); }
  uint32_t U32(size_t at) const { return Load<uint32_t>(at); }
  uint64_t U64(size_t at) const { return Load<uint64_t>(at); }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  double F64(size_t at) const {
    uint64_t bits = U64(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The text of a field of width bytes: up to its terminator, at most width bytes.
  std::string Text(size_t at, size_t width) const {
    if (!Fits(at, width)) return std::string();
    const void* nul = std::memchr(data_ + at, 0, width);
    size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data_ + at)) : width;
    return std::string(reinterpret_cast<const char*>(data_ + at), length);
  }

 private:
  template <typename Unsigned>
  Unsigned Load(size_t at) const {
    return Fits(at, sizeof(Unsigned)) ? LoadLittle<Unsigned>(data_ + at) : Unsigned{0};
  }

  const uint8_t* data_;
  size_t size_;
};

class ByteSpan : public ConstByteSpan {
 public:
  ByteSpan(uint8_t* data, size_t size) : ConstByteSpan(data, size), bytes_(data) {}

  void SetU8(size_t at, uint8_t value) { Store(at, value); }
  void SetU16(size_t at, uint16_t value) { Store(at, value); }
  void SetU32(size_t at, uint32_t value) { Store(at, value); }
  void SetI32(size_t at, int32_t value) { Store(at, static_cast<uint32_t>(value)); }
  void SetF64(size_t at, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Store(at, bits);
  }
  // Stores at most width - 1 bytes and a terminator; the rest of the field becomes 0.
  void SetText(size_t at, size_t width, std::string_view text) {
    if (width == 0 || !Fits(at, width)) return;
    size_t n = text.size() < width - 1 ? text.size() : width - 1;
    std::memset(bytes_ + at, 0, width);
    std::memcpy(bytes_ + at, text.data(), n);
  }
  // Forces a terminator into the last byte of a text field (for untrusted records).
  void TerminateText(size_t at, size_t width) {
    if (width > 0 && Fits(at, width)) bytes_[at + width - 1] = 0;
  }

 private:
  template <typename Unsigned>
  void Store(size_t at, Unsigned value) {
    if (Fits(at, sizeof(Unsigned))) StoreLittle<Unsigned>(bytes_ + at, value);
  }

  uint8_t* bytes_;
};

class ByteReader {
 public:
  // Reads the bytes [0, size) of data, starting at at.
  ByteReader(const uint8_t* data, size_t size, size_t at = 0) : span_(data, size), at_(at) {}

  size_t At() const { return at_; }
  size_t Left() const { return at_ <= span_.Size() ? span_.Size() - at_ : 0; }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    at_ += n;
    return true;
  }
  // An unsigned field of 1, 2, 4 or 8 bytes.
  bool Unsigned(size_t width, uint64_t* out) {
    if (Left() < width || width > sizeof(uint64_t)) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(span_.Data()[at_ + i]) << (8 * i);
    at_ += width;
    *out = value;
    return true;
  }
  bool U8(uint8_t* out) { return Take(out); }
  bool U16(uint16_t* out) { return Take(out); }
  bool U32(uint32_t* out) { return Take(out); }
  bool I32(int32_t* out) {
    uint32_t value = 0;
    if (!U32(&value)) return false;
    *out = static_cast<int32_t>(value);
    return true;
  }
  bool F64(double* out) {
    if (Left() < sizeof(uint64_t)) return false;
    *out = span_.F64(at_);
    at_ += sizeof(uint64_t);
    return true;
  }
  // A string ended by a 0 byte, of at most maximum bytes before it; moves past the 0.
  bool String(std::string_view* out, size_t maximum = SIZE_MAX) {
    size_t room = Left();
    if (maximum < room) room = maximum + 1;  // the terminator may stand right after maximum bytes
    const uint8_t* start = span_.Data() + at_;
    const void* nul = room != 0 ? std::memchr(start, 0, room) : nullptr;
    if (nul == nullptr) return false;
    size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
    *out = std::string_view(reinterpret_cast<const char*>(start), length);
    at_ += length + 1;
    return true;
  }
  // A block of n bytes, handed out in place.
  bool Block(size_t n, const uint8_t** out) {
    if (Left() < n) return false;
    *out = span_.Data() + at_;
    at_ += n;
    return true;
  }

 private:
  template <typename Unsigned>
  bool Take(Unsigned* out) {
    if (Left() < sizeof(Unsigned)) return false;
    *out = LoadLittle<Unsigned>(span_.Data() + at_);
    at_ += sizeof(Unsigned);
    return true;
  }

  ConstByteSpan span_;
  size_t at_;
};

class ByteWriter {
 public:
  explicit ByteWriter(size_t limit = SIZE_MAX) : limit_(limit) {}

  size_t Pos() const { return at_; }
  size_t Size() const { return bytes_.size(); }
  size_t Limit() const { return limit_; }
  // Moves the position inside the bytes written so far; false (and no move) past them.
  bool Seek(size_t at) {
    if (at > bytes_.size()) return false;
    at_ = at;
    return true;
  }
  void Reserve(size_t n) { bytes_.reserve(n < limit_ ? n : limit_); }

  bool U8(uint8_t value) { return Put(value); }
  bool U16(uint16_t value) { return Put(value); }
  bool I16(int16_t value) { return Put(static_cast<uint16_t>(value)); }
  bool U32(uint32_t value) { return Put(value); }
  bool I32(int32_t value) { return Put(static_cast<uint32_t>(value)); }
  bool F64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Put(bits);
  }
  bool Bytes(const void* data, size_t n) {
    if (!Room(n)) return false;
    if (n != 0) Place(static_cast<const uint8_t*>(data), n);
    return true;
  }
  // The bytes and a terminating 0.
  bool String(std::string_view text) {
    if (text.size() == SIZE_MAX || !Room(text.size() + 1)) return false;
    Place(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const uint8_t nul = 0;
    Place(&nul, 1);
    return true;
  }
  // n zero bytes.
  bool Zeros(size_t n) {
    if (!Room(n)) return false;
    const uint8_t nul = 0;
    for (size_t i = 0; i < n; ++i) Place(&nul, 1);
    return true;
  }

  const std::vector<uint8_t>& View() const { return bytes_; }
  // Hands the bytes over and starts empty.
  std::vector<uint8_t> Take() {
    std::vector<uint8_t> out;
    out.swap(bytes_);
    at_ = 0;
    return out;
  }

 private:
  bool Room(size_t n) const { return at_ <= limit_ && n <= limit_ - at_; }
  template <typename Unsigned>
  bool Put(Unsigned value) {
    uint8_t le[sizeof(Unsigned)];
    StoreLittle<Unsigned>(le, value);
    return Bytes(le, sizeof le);
  }
  // Overwrites what lies at the position and appends the rest.
  void Place(const uint8_t* data, size_t n) {
    size_t over = bytes_.size() - at_ < n ? bytes_.size() - at_ : n;
    if (over != 0) std::memcpy(bytes_.data() + at_, data, over);
    bytes_.insert(bytes_.end(), data + over, data + n);
    at_ += n;
  }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  size_t limit_;
};
