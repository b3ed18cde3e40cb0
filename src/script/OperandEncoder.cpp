// Operand encoder: the opcode writer with its line records, and the operand kinds of the
// script language (numbers, reals, value, destination and flag operands, texts, effects).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "script/MOSceSystem.h"
#include "script/ScriptCompiler.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTexts.h"

namespace script {
namespace {

constexpr int32_t kMaxFlag = 999;

// The number of a g/f flag token: digits after the prefix letter, or inside the brackets
// of the forms g[12], global[12], f[12], flag[12].
int32_t FlagNumber(const std::string& token, const char* longPrefix) {
  std::string longForm = std::string(longPrefix) + "[";
  if (token.size() > 1 && token[1] == '[') return DecimalValue(token.c_str() + 2);
  if (token.compare(0, longForm.size(), longForm) == 0) return DecimalValue(token.c_str() + longForm.size());
  return DecimalValue(token.c_str() + 1);
}

}  // namespace

int32_t DecimalValue(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Every opcode, kind byte and choice count goes through here, so that each has a line
// record pointing at the source line where the token just read starts.
void ScriptCompiler::WriteOp(uint8_t byte) { WriteOpAtLine(byte, analyzer_.TokenLine()); }

void ScriptCompiler::WriteOpAtLine(uint8_t byte, int32_t line) {
  int32_t at = static_cast<int32_t>(code_.Pos());
  Put(code_.U8(byte));
  lineRecords_.push_back(LineRecord{at + 1, line - 1, line + 1, at});
}

bool ScriptCompiler::WriteOperand(char kind) {
  switch (kind) {
    case 'b': case 's': case 'i': {
      int32_t value = GFileAnalyzeCpp::ParseInt(ReadToken(kKeywordTokenMax).c_str());
      if (kind == 'b') Put(code_.U8(static_cast<uint8_t>(value)));
      else if (kind == 's') Put(code_.I16(static_cast<int16_t>(value)));
      else Put(code_.I32(value));
      return true;
    }
    case 'r':
      Put(code_.F64(GFileAnalyzeCpp::ParseDouble(ReadToken(kKeywordTokenMax).c_str())));
      return true;
    case 'v': return WriteValueOperand(ReadToken(kOperandTokenMax), false);
    case 'd': return WriteValueOperand(ReadToken(kOperandTokenMax), true);
    case 'e': return WriteEffectBody();
    default: return WriteTextOperand(ReadToken(kKeywordTokenMax), kind);
  }
}

void ScriptCompiler::LogFlagNumber(int32_t number) {
  log_.Write(std::string(scripttext::kFlagNumberHead) + std::to_string(number) + scripttext::kFlagNumberTail,
             Line());
}

void ScriptCompiler::LogOperandError(const std::string& token) {
  log_.Write(std::string(scripttext::kOpenBracket) + token + scripttext::kFlagOperandTail, Line());
}

// Kind byte and 16-bit number; a number outside 0-999 is logged and the compile goes on.
bool ScriptCompiler::WriteFlagReference(uint8_t kind, const std::string& token, int32_t number) {
  if (number < 0 || number > kMaxFlag) {
    LogFlagNumber(number);
    LogOperandError(token);
  }
  WriteOp(kind);
  Put(code_.U16(static_cast<uint16_t>(number)));
  return true;
}

// g and f name flags (lower case only); c and v have no bank behind them and are refused,
// as is a constant where a flag is to be written.
bool ScriptCompiler::WriteValueOperand(const std::string& token, bool destination) {
  char first = token.empty() ? '\0' : token[0];
  if (first == 'g') return WriteFlagReference(kGlobalFlag, token, FlagNumber(token, "global"));
  if (first == 'f') return WriteFlagReference(kLocalFlag, token, FlagNumber(token, "flag"));
  if (first == 'c' || first == 'v' || destination) {
    LogOperandError(token);
    return false;
  }
  WriteOp(kConstant);
  Put(code_.I32(DecimalValue(token.c_str())));
  return true;
}

// A flag operand: as a value operand, but a bare number is the local flag of that number.
bool ScriptCompiler::WriteFlagOperand(const std::string& token) {
  char first = token.empty() ? '\0' : token[0];
  if (first == 'g' || first == 'f' || first == 'c' || first == 'v') return WriteValueOperand(token, true);
  return WriteFlagReference(kLocalFlag, token, DecimalValue(token.c_str()));
}

// Texts are stored once; only a text's first occurrence is checked as a resource name.
bool ScriptCompiler::WriteTextOperand(const std::string& token, char check) {
  if (token.empty()) {  // an empty text would end the text table when read back
    log_.Write(scripttext::kEmptyText, Line());
    return false;
  }
  int32_t index = texts_.Find(token);
  if (index < 0) {
    index = texts_.Add(token);
    if (index < 0) {
      Report(scripttext::kTextTableFull);
      return false;
    }
    CheckNewText(check, token);
  }
  Put(code_.I32(index));
  return true;
}

// Byte kind, int ms, then five bytes (kind 40), one int (70) or four ints (71).
bool ScriptCompiler::WriteEffectBody() {
  int32_t kind = GFileAnalyzeCpp::ParseInt(ReadToken(kKeywordTokenMax).c_str());
  Put(code_.U8(static_cast<uint8_t>(kind)));
  kind &= 0xFF;
  if (!WriteOperand('i')) return false;
  const char* extras = kind == 40 ? "bbbbb" : kind == 70 ? "i" : kind == 71 ? "iiii" : "";
  for (const char* e = extras; *e != '\0'; ++e)
    if (!WriteOperand(*e)) return false;
  return true;
}

}  // namespace script
