#pragma once
// The keyword vocabulary of the script language. Most commands are plain: an opcode and a
// fixed list of operands, written by one generic routine. The structured forms and the few
// commands with their own syntax are named by a Special kind and compiled by hand.
#include <cstdint>
#include <string_view>

namespace script {

// Operand kinds as written in the source (one letter each in CommandDef::operands):
//   b byte, s short, i int, r real (numbers);
//   t text, p picture name, o sound name, a E-mote pattern name (text operands);
//   v value operand, d destination (a value operand that must name a flag);
//   e effect body.
enum class Special : uint8_t {
  None, CompileLevel, Label, Goto, Gosub, FlowOn, If, Else, Endif, FlagCheck, FlagCheckCall,
  SelectPrint, Select, Case, Break, Continue, EndSelect,
};

struct CommandDef {
  Special special;
  uint8_t opcode;        // plain commands only
  const char* operands;  // plain commands only
  const char* names[4];  // the long name first, then aliases
};

// The command whose name equals the token without regard to case, or null.
const CommandDef* FindKeyword(std::string_view token);
// True when the token is the keyword name (ASCII letters compared without regard to case).
bool IsKeyword(std::string_view token, const char* name);
// Every command (for building the record layouts).
const CommandDef* CommandTable(int* count);

}  // namespace script
