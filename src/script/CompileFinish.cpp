// End of a compile: end record, label and text tables, header, jump slots, reports.
#include <unordered_map>

#include "base/ByteStream.h"
#include "script/ScriptCompiler.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTexts.h"

namespace script {

bool ScriptCompiler::Finish() {
  uint32_t endRecord = static_cast<uint32_t>(code_.Pos());
  WriteOpAtLine(op::kEnd, analyzer_.GetLine());  // the end of the source, after its last token
  uint32_t labelTable = static_cast<uint32_t>(code_.Pos());
  for (const Label& label : labels_) {
    Put(code_.String(label.name));
    Put(code_.U32(label.offset));
  }
  Put(code_.U8(0));
  uint32_t textTable = static_cast<uint32_t>(code_.Pos());
  Put(code_.Bytes(texts_.Stored().data(), texts_.Stored().size()));
  Put(code_.U8(0));
  if (codeFull_) {
    log_.Write(scripttext::kCodeFull, Line());
    return false;
  }
  code_.Seek(0);
  code_.U32(labelTable);
  code_.U32(textTable);
  ResolveJumps(endRecord);
  labels_.clear();
  image_ = code_.Take();
  if (level_ >= 3) ReportUnusedPictures();
  if (level_ >= 4) ReportUnusedSounds();
  return true;
}

// Each slot gets the offset of the first label of its name. A slot whose label does not
// exist is logged and pointed at the end record, where running stops.
void ScriptCompiler::ResolveJumps(uint32_t endRecord) {
  std::unordered_map<std::string, uint32_t> first;
  for (const Label& label : labels_) first.emplace(label.name, label.offset);
  for (const Jump& jump : jumps_) {
    auto found = first.find(jump.target);
    if (found == first.end()) {
      std::string message = std::string(scripttext::kLabelNotFoundHead) + jump.target + scripttext::kLabelNotFoundTail;
      log_.Write(message);
      Report(message.c_str());
    }
    code_.Seek(jump.slot);
    code_.U32(found == first.end() ? endRecord : found->second);
  }
}

std::vector<uint8_t> ScriptCompiler::LineRecordBytes() const {
  ByteWriter bytes;
  bytes.Reserve(lineRecords_.size() * 16);
  for (const LineRecord& r : lineRecords_)
    for (int32_t field : {r.after, r.lineBefore, r.line, r.at}) bytes.I32(field);
  return bytes.Take();
}

}  // namespace script
