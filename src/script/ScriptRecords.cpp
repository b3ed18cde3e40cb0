/*
 * Turns the bytes of a compiled script into Record values. A table with one layout per opcode is
 * built on first use, from the keyword table's operand letters and a list of hand-written entries.
 * DecodeRecord reads the opcode, looks up its layout and lets ReadField append the operands field
 * by field, failing when a read does not fit before the end. The resulting size leads a caller to
 * the next record, so a layout that differs from the written bytes misplaces everything after it.
 */
#include "script/ScriptRecords.h"

#include <array>

#include "base/ByteStream.h"
#include "script/ScriptCommands.h"

namespace script {
namespace {

// Several letters share one stored form. A letter without a case is silently read as a Value, so a
// new operand letter with another form needs its own case.
Field StoredField(char kind) {
  switch (kind) {
    case 'b': return Field::Byte;
    case 's': return Field::Short;
    case 'i': return Field::Int;
    case 'r': return Field::Real;
    case 't': case 'p': case 'o': case 'a': return Field::Text;
    case 'e': return Field::EffectBody;
    case 'j': return Field::Slot;
    case 'n': return Field::Name;
    case 'c': return Field::ChoiceList;
    default: return Field::Value;  // v, d and the flag operand f
  }
}

void SetLayout(std::array<RecordLayout, 256>& table, uint8_t opcode, const char* kinds) {
  RecordLayout& layout = table[opcode];
  layout.known = true;
  // A second call for the same opcode replaces the first, so the hand-written entries win over the
  // keyword table.
  layout.fields.clear();
  for (const char* k = kinds; *k != '\0'; ++k) layout.fields.push_back(StoredField(*k));
}

// Plain commands come from the keyword table; the hand-compiled records are listed here.
const std::array<RecordLayout, 256>& Layouts() {
  // Built once and never freed, so references handed out by LayoutOf stay valid until the program
  // ends.
  static const auto* table = [] {
    auto* t = new std::array<RecordLayout, 256>();
    int count = 0;
    const CommandDef* commands = CommandTable(&count);
    for (int i = 0; i < count; ++i)
      if (commands[i].special == Special::None) SetLayout(*t, commands[i].opcode, commands[i].operands);
    SetLayout(*t, op::kEnd, "");
    SetLayout(*t, op::kLabel, "n");
    SetLayout(*t, op::kGoto, "j");
    SetLayout(*t, op::kGosub, "j");
    // k follows the order ==, !=, <, >, <=, >=; k = 2 sets 41, 47 and 60. With a flag on the left
    // and a constant on the right such a record takes 1 + 3 + 5 + 4 = 13 bytes.
    for (int k = 0; k < 6; ++k) {
      SetLayout(*t, static_cast<uint8_t>(op::kJumpIfEqual + k), "fvj");
      SetLayout(*t, static_cast<uint8_t>(op::kCallIfEqual + k), "fvj");
      SetLayout(*t, static_cast<uint8_t>(op::kJumpIfFlagEqual + k), "fvj");
    }
    SetLayout(*t, op::kChoiceList, "c");
    // Handlers pick message operands by position (kMessageLayouts and TextBlock in
    // StoryCommands.cpp), so reordering these letters means changing them too.
    SetLayout(*t, op::kMessageVoiceName, "ttti");
    SetLayout(*t, op::kMessageName, "tti");
    SetLayout(*t, op::kMessageVoice, "tti");
    SetLayout(*t, op::kMessage, "ti");
    return t;
  }();
  return *table;
}

// The raw value is unsigned; the narrowing cast restores the sign. Bytes FF FF read as a signed
// short give -1, while a byte FF read without sign gives 255. At width 4 the sign argument has no
// effect.
bool ReadNumber(ByteReader& c, Field field, uint32_t width, bool sign, std::vector<Operand>& out) {
  uint64_t raw = 0;
  if (!c.Unsigned(width, &raw)) return false;
  Operand o;
  o.field = field;
  if (width == 1) o.number = sign ? static_cast<int8_t>(raw) : static_cast<int32_t>(raw);
  else if (width == 2) o.number = sign ? static_cast<int16_t>(raw) : static_cast<int32_t>(raw);
  else o.number = static_cast<int32_t>(raw);
  out.push_back(o);
  return true;
}

// Appends to out without clearing it; composite fields call it again for their parts. A failure
// can leave the parts already read in out.
bool ReadField(ByteReader& c, Field field, std::vector<Operand>& out) {
  switch (field) {
    case Field::Byte: return ReadNumber(c, field, 1, false, out);
    case Field::Short: return ReadNumber(c, field, 2, true, out);
    case Field::Int: case Field::Text: case Field::Slot: return ReadNumber(c, field, 4, true, out);
    case Field::Real: {
      Operand o;
      o.field = field;
      if (!c.F64(&o.real)) return false;
      out.push_back(o);
      return true;
    }
    case Field::Name: {
      Operand o;
      o.field = field;
      if (!c.String(&o.name)) return false;
      out.push_back(o);
      return true;
    }
    case Field::Value: {
      uint64_t kind = 0, number = 0;
      if (!c.Unsigned(1, &kind)) return false;
      // The kind byte decides the width: 40 05 00 is local flag 5 in three bytes, while a constant
      // takes five.
      bool flag = kind == kLocalFlag || kind == kGlobalFlag;
      if (!c.Unsigned(flag ? 2 : 4, &number)) return false;
      Operand o;
      o.field = field;
      o.kind = static_cast<uint8_t>(kind);
      o.number = static_cast<int32_t>(number);
      out.push_back(o);
      return true;
    }
    case Field::EffectBody: {
      if (!ReadField(c, Field::Byte, out) || !ReadField(c, Field::Int, out)) return false;
      // The kind was pushed just before the milliseconds, hence second from the end. Kind 40 takes
      // 10 bytes in all, 70 takes 9, 71 takes 21 and any other kind 5.
      int32_t kind = out[out.size() - 2].number;
      int extras = kind == 40 ? 5 : kind == 70 ? 1 : kind == 71 ? 4 : 0;
      Field extra = kind == 40 ? Field::Byte : Field::Int;
      for (int i = 0; i < extras; ++i)
        if (!ReadField(c, extra, out)) return false;
      return true;
    }
    case Field::ChoiceList: {
      if (!ReadField(c, Field::Byte, out)) return false;
      // Copied before the loop, since each choice appends to out. Two choices give 1 + 2 * 8 = 17
      // bytes and five operands, with choice i at operand 1 + 2 * i, where the ChoiceList command
      // looks for it.
      int32_t count = out.back().number;
      for (int32_t i = 0; i < count; ++i)
        if (!ReadField(c, Field::Int, out) || !ReadField(c, Field::Text, out)) return false;
      return true;
    }
  }
  return false;
}

}  // namespace

const RecordLayout& LayoutOf(uint8_t opcode) { return Layouts()[opcode]; }

// The same Record can be reused from call to call, as its operands are cleared first. On false it
// is partly filled and its size is not updated.
bool DecodeRecord(const uint8_t* code, uint32_t end, uint32_t offset, Record* out) {
  ByteReader c(code, end, offset);
  uint64_t opcode = 0;
  if (!c.Unsigned(1, &opcode)) return false;
  out->opcode = static_cast<uint8_t>(opcode);
  out->offset = offset;
  out->operands.clear();
  for (Field field : LayoutOf(out->opcode).fields)
    if (!ReadField(c, field, out->operands)) return false;
  // The reader's position counts from the start of code: a goto at 20 ends at 25, so its size is
  // 5.
  out->size = static_cast<uint32_t>(c.At() - offset);
  return true;
}

}  // namespace script
