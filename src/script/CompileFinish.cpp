// End of a compile: end record, label and text tables, header, jump slots, reports.
#include <unordered_map>

#include "script/ByteReader.h"
#include "script/ScriptCompiler.h"
#include "script/ScriptRecords.h"
#include "script/ScriptTexts.h"

namespace script {

bool ScriptCompiler::Finish() {
  uint32_t endRecord = static_cast<uint32_t>(code_.GetPos());
  WriteOpAtLine(op::kEnd, analyzer_.GetLine());  // the end of the source, after its last token
  int32_t labelTable = code_.GetPos();
  for (const Label& label : labels_) {
    Put(code_.PutString(label.name.c_str()));
    Put(code_.PutUInt32(label.offset));
  }
  Put(code_.PutUInt8(0));
  int32_t textTable = code_.GetPos();
  if (texts_.Count() > 0) Put(code_.PutBytes(texts_.Stored().data(), static_cast<uint32_t>(texts_.Stored().size())));
  Put(code_.PutUInt8(0));
  int32_t end = code_.GetPos();
  if (codeFull_) {
    log_.Write(scripttext::kCodeFull, Line());
    return false;
  }
  code_.Seek(0);
  code_.PutInt32(labelTable);
  code_.PutInt32(textTable);
  ResolveJumps(endRecord);
  labels_.clear();
  image_.assign(code_.GetBuffer(), code_.GetBuffer() + end);
  code_.Free();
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
    code_.Seek(static_cast<int32_t>(jump.slot));
    code_.PutUInt32(found == first.end() ? endRecord : found->second);
  }
}

std::vector<uint8_t> ScriptCompiler::LineRecordBytes() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(lineRecords_.size() * 16);
  for (const LineRecord& r : lineRecords_)
    for (int32_t field : {r.after, r.lineBefore, r.line, r.at}) PutLittleEndian(bytes, static_cast<uint32_t>(field), 4);
  return bytes;
}

}  // namespace script
