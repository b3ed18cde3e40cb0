#pragma once
// Record layouts of the compiled script, shared by the compiler (which writes them), the
// loader (which walks them to check a file) and the interpreter (which reads them).
// A record is one opcode byte followed by its fields, all little-endian.
#include <cstdint>
#include <string_view>
#include <vector>

namespace script {

// Opcodes that the compiler writes outside the keyword table (structured forms, messages).
namespace op {
constexpr uint8_t kEnd = 1;
constexpr uint8_t kLabel = 10;
constexpr uint8_t kGoto = 11;
constexpr uint8_t kGosub = 12;
constexpr uint8_t kFlagSet = 30;
constexpr uint8_t kJumpIfEqual = 39;      // 39..44: ==, !=, <, >, <=, >=
constexpr uint8_t kCallIfEqual = 45;      // 45..50
constexpr uint8_t kJumpIfFlagEqual = 58;  // 58..63, written by `if` with a flag on the right
constexpr uint8_t kFlowAutoSave = 22;
constexpr uint8_t kChoiceList = 200;
constexpr uint8_t kCaseMarker = 201;
constexpr uint8_t kMessageVoiceName = 210;
constexpr uint8_t kMessageName = 211;
constexpr uint8_t kMessageVoice = 212;
constexpr uint8_t kMessage = 213;
}  // namespace op

// Value operand kind bytes; any other kind byte is followed by a 32-bit constant.
constexpr uint8_t kLocalFlag = 0x40;
constexpr uint8_t kGlobalFlag = 0x41;
constexpr uint8_t kConstant = 0x43;

// Stored form of one field.
enum class Field : uint8_t {
  Byte,        // 1 byte
  Short,       // 2 bytes
  Int,         // 4 bytes, signed
  Real,        // 8-byte double
  Text,        // 4-byte text-table index
  Value,       // kind byte, then 16-bit flag number (0x40, 0x41) or 32-bit constant
  Slot,        // 4-byte code offset (jump slot)
  Name,        // NUL-terminated bytes (label name)
  EffectBody,  // byte kind, int ms, then 5 bytes (kind 40), 1 int (70), 4 ints (71)
  ChoiceList,  // count byte, then per choice a 32-bit choice number and a text index
};

// The fields of an opcode; opcodes that no command writes are one-byte records.
struct RecordLayout {
  bool known = false;
  std::vector<Field> fields;
};
const RecordLayout& LayoutOf(uint8_t opcode);

// One decoded field. Value operands keep their kind byte; texts and slots their number.
struct Operand {
  Field field = Field::Byte;
  uint8_t kind = 0;       // Value: the kind byte
  int32_t number = 0;     // Byte, Short, Int, Text, Slot, Value (flag number or constant)
  double real = 0.0;      // Real
  std::string_view name;  // Name
};

struct Record {
  uint8_t opcode = 0;
  uint32_t offset = 0;  // of the opcode byte
  uint32_t size = 0;    // whole record, opcode included
  // Fields in stored order; an effect body and a choice list are flattened into their parts
  // (effect: kind, ms, extras; choices: count, then number and text per choice).
  std::vector<Operand> operands;
};

// Decodes the record at offset of code[0, end). False when it does not fit before end.
bool DecodeRecord(const uint8_t* code, uint32_t end, uint32_t offset, Record* out);

}  // namespace script
