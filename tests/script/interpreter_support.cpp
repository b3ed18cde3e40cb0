/*
 * Compiles the source, loads the image into the interpreter and attaches the fake host.
 */
#include "script/interpreter_support.h"

#include "script/compile_support.h"
#include "script/ScriptRecords.h"

namespace scripttest {

Machine::Machine(const std::string& source) {
  Compiled c = CompileUtf8(source);
  compiled = c.ok && sce.SetImage(c.image);
  image = c.image;
  sce.SetHost(&host);
}

uint32_t Machine::OffsetOf(uint8_t opcode) const {
  const script::ScriptImage& code = sce.Image();
  script::Record r;
  // Records start at 8 and r.size leads from one to the next, so a match is a record start.
  for (uint32_t at = 8; at < code.CodeEnd() && script::DecodeRecord(code.Bytes().data(), code.CodeEnd(), at, &r);
       at += r.size)
    if (r.opcode == opcode) return at;
  return 0;
}

}  // namespace scripttest
