#pragma once
// Helpers of the script tests: compiling a source held in memory, building expected record
// bytes, and reading the parts of a compiled image.
#include <cstdint>
#include <string>
#include <vector>

#include "script/ScriptCompiler.h"

class MOSceSystem;

namespace scripttest {

struct Compiled {
  bool ok = false;
  std::vector<uint8_t> image;
  std::vector<std::string> log;      // problem lines, UTF-8
  std::vector<std::string> reports;  // report hook texts, UTF-8
  std::vector<script::LineRecord> lines;
};

// Compiles a UTF-8 source (converted to CP932) without resources unless given.
Compiled CompileUtf8(const std::string& source, script::ScriptResources* resources = nullptr,
                     const MOSceSystem* definitions = nullptr, script::CompileLimits limits = {});

// The records between the header and the end record.
std::vector<uint8_t> CodeOf(const std::vector<uint8_t>& image);
// The text table, UTF-8.
std::vector<std::string> TextsOf(const std::vector<uint8_t>& image);
std::string Utf8(const std::string& cp932);

// Expected bytes, built field by field.
class Bytes {
 public:
  Bytes& Op(int byte) { return U8(byte); }
  Bytes& U8(int value);
  Bytes& I16(int value);
  Bytes& I32(int32_t value);
  Bytes& Real(double value);
  Bytes& Local(int flag);   // value or flag operand naming local flag n
  Bytes& Global(int flag);
  Bytes& Const(int32_t value);
  Bytes& Str(const std::string& text);  // with its terminator
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

std::string Hex(const std::vector<uint8_t>& bytes);
// text n times over.
std::string Repeat(const std::string& text, int n);

}  // namespace scripttest
