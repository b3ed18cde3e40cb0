#pragma once
// A fixed-size byte record read and written field by field, little-endian, so that its
// bytes are exactly the stored form. Fields outside the record read as 0 and are not
// written; text fields always read as at most their width and are stored with a
// terminator. The field rules are the byte spans' of base/ByteStream.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ByteStream.h"

template <size_t N>
class ByteRecord {
 public:
  static constexpr size_t kSize = N;

  std::array<uint8_t, N>& Bytes() { return bytes_; }
  const std::array<uint8_t, N>& Bytes() const { return bytes_; }
  void Clear() { bytes_.fill(0); }

  uint8_t U8(size_t at) const { return View().U8(at); }
  void SetU8(size_t at, uint8_t v) { Edit().SetU8(at, v); }
  uint16_t U16(size_t at) const { return View().U16(at); }
  void SetU16(size_t at, uint16_t v) { Edit().SetU16(at, v); }
  int32_t I32(size_t at) const { return View().I32(at); }
  void SetI32(size_t at, int32_t v) { Edit().SetI32(at, v); }
  double F64(size_t at) const { return View().F64(at); }
  void SetF64(size_t at, double v) { Edit().SetF64(at, v); }
  // The text of a field of width bytes: up to its terminator, at most width bytes.
  std::string Text(size_t at, size_t width) const { return View().Text(at, width); }
  // Stores at most width - 1 bytes and a terminator; the rest of the field becomes 0.
  void SetText(size_t at, size_t width, std::string_view text) { Edit().SetText(at, width, text); }
  // Forces a terminator into the last byte of a text field (for untrusted records).
  void TerminateText(size_t at, size_t width) { Edit().TerminateText(at, width); }

 private:
  ConstByteSpan View() const { return {bytes_.data(), N}; }
  ByteSpan Edit() { return {bytes_.data(), N}; }

  std::array<uint8_t, N> bytes_{};
};
