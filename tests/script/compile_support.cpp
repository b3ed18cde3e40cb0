/*
 * Turns UTF-8 test sources into compiled images and gives the tests readable forms of both the
 * expected and the actual bytes. CompileUtf8 converts the source to CP932, runs the compiler and
 * gathers its results in one value. CodeOf and TextsOf then cut an image apart by the two offsets
 * in its header, while Bytes builds the expected side in the same little-endian layout. Hex makes
 * the two sides comparable as strings, so a failed check prints them in full.
 */
#include "script/compile_support.h"

#include <cstring>

#include "platform/files.h"
#include "support/cp932.h"

namespace scripttest {

std::string Utf8(const std::string& cp932) { return platform::Utf8FromCp932(cp932); }

Compiled CompileUtf8(const std::string& source, script::ScriptResources* resources, const MOSceSystem* definitions,
                     script::CompileLimits limits) {
  Compiled out;
  std::string bytes = testsupport::Sjis(source);
  script::CompileLog log;
  script::ScriptHooks hooks;
  // The hook writes into out by reference, so it has to be in place before the compiler is built
  // and is of use only during this call.
  hooks.report = [&out](const std::string& text) { out.reports.push_back(Utf8(text)); };
  script::ScriptCompiler compiler(log, hooks, resources, definitions, limits);
  out.ok = compiler.Compile(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  // Image, log and line records are copied whether or not the compile succeeded, so a test of a
  // failure can look at them too.
  out.image = compiler.Image();
  for (const std::string& line : log.Lines()) out.log.push_back(Utf8(line));
  out.lines = compiler.LineRecords();
  return out;
}

namespace {
uint32_t U32At(const std::vector<uint8_t>& image, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(image.at(at + i)) << (8 * i);
  return v;
}
}  // namespace

std::vector<uint8_t> CodeOf(const std::vector<uint8_t>& image) {
  if (image.size() < 8) return {};
  uint32_t labels = U32At(image, 0);
  // The one-byte end record stands right before the label table, so labels - 1 is its position.
  // With labels at 18 the result is bytes 8 to 16.
  return std::vector<uint8_t>(image.begin() + 8, image.begin() + (labels - 1));
}

std::vector<std::string> TextsOf(const std::vector<uint8_t>& image) {
  std::vector<std::string> texts;
  size_t at = U32At(image, 4);
  while (at < image.size() && image[at] != 0) {
    std::string text(reinterpret_cast<const char*>(image.data() + at));
    texts.push_back(Utf8(text));
    // The step counts the CP932 bytes and the terminator; the length of the UTF-8 copy would be
    // wrong here.
    at += text.size() + 1;
  }
  return texts;
}

Bytes& Bytes::U8(int value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  return *this;
}
Bytes& Bytes::I16(int value) { return U8(value & 0xFF).U8((value >> 8) & 0xFF); }
Bytes& Bytes::I32(int32_t value) {
  // The cast to unsigned makes the shift fill with zeros, so -12 comes out as f4 ff ff ff.
  for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
  return *this;
}
Bytes& Bytes::Real(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) U8(static_cast<int>((bits >> (8 * i)) & 0xFF));
  return *this;
}
Bytes& Bytes::Local(int flag) { return U8(0x40).I16(flag); }
Bytes& Bytes::Global(int flag) { return U8(0x41).I16(flag); }
Bytes& Bytes::Const(int32_t value) { return U8(0x43).I32(value); }
Bytes& Bytes::Str(const std::string& text) {
  for (char c : text) U8(static_cast<uint8_t>(c));
  return U8(0);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace scripttest
