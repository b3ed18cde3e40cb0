/*
 * Takes over a compiled script and accepts it only if its tables and records hold together. Load
 * first reads the label and text tables, which also fixes where the code ends, then walks the
 * records up to that point; the walk needs both results. A failure at either step empties the
 * object again.
 */
#include "script/ScriptImage.h"

#include <algorithm>

#include "base/ByteStream.h"
#include "script/ScriptRecords.h"

namespace script {

void ScriptImage::Clear() {
  bytes_.clear();
  textStarts_.clear();
  labels_.clear();
  recordStarts_.clear();
  codeEnd_ = 0;
}

std::string_view ScriptImage::Text(int32_t index) const {
  // TextCount leaves out the terminator's entry, so an index that passes here also has a following
  // entry to read.
  if (index < 0 || static_cast<size_t>(index) >= TextCount()) return std::string_view();
  uint32_t begin = textStarts_[static_cast<size_t>(index)], end = textStarts_[static_cast<size_t>(index) + 1];
  // The last byte before the next start is the closing zero and is left out: starts 100 and 104
  // give 3 bytes.
  return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + begin, end - begin - 1);
}

bool ScriptImage::Load(std::vector<uint8_t> image) {
  Clear();
  if (image.size() > kMaxImageSize || image.size() < kHeaderSize) return false;
  bytes_ = std::move(image);
  if (!ReadTables() || !CheckCode()) {
    Clear();
    return false;
  }
  return true;
}

bool ScriptImage::ReadTables() {
  ConstByteSpan header(bytes_.data(), bytes_.size());
  uint32_t labelAt = header.U32(0), textAt = header.U32(4);
  if (labelAt < kHeaderSize || textAt < kHeaderSize) return false;
  // The tables may come in either order; with labels at 150 and texts at 120 the code ends at 120.
  codeEnd_ = std::min(labelAt, textAt);
  ByteReader labels(bytes_.data(), bytes_.size(), labelAt);
  for (;;) {
    Label label{};
    if (!labels.String(&label.name, kMaxLabelName)) return false;
    if (label.name.empty()) break;
    if (labels_.size() >= kMaxLabels || !labels.U32(&label.offset)) return false;
    labels_.push_back(label);
  }
  ByteReader texts(bytes_.data(), bytes_.size(), textAt);
  for (;;) {
    uint32_t start = static_cast<uint32_t>(texts.At());
    std::string_view text;
    if (!texts.String(&text)) return false;
    textStarts_.push_back(start);  // the last one is the terminator's
    if (text.empty()) break;
    if (textStarts_.size() > kMaxTexts) return false;
  }
  textStarts_.shrink_to_fit();
  return true;
}

// Walks the records from the header to the end of the code, which must close with the end
// record, keeping where each starts; then checks texts and jump targets against the walk.
bool ScriptImage::CheckCode() {
  // One flag per code byte. Those of the header stay false, so a jump to offset 0 to 7 is refused.
  recordStarts_.assign(codeEnd_, false);
  std::vector<uint32_t> targets;
  Record record;
  uint32_t at = kHeaderSize;
  uint8_t last = 0;
  while (at < codeEnd_) {
    if (!DecodeRecord(bytes_.data(), codeEnd_, at, &record)) return false;
    recordStarts_[at] = true;
    last = record.opcode;
    for (const Operand& o : record.operands) {
      if (o.field == Field::Text && (o.number < 0 || static_cast<size_t>(o.number) >= TextCount())) return false;
      if (o.field == Field::Slot) targets.push_back(static_cast<uint32_t>(o.number));
    }
    at += record.size;
  }
  if (at != codeEnd_ || last != op::kEnd) return false;
  for (const Label& label : labels_) targets.push_back(label.offset);
  // Checked only after the walk, because a jump may lead forward to a record not yet reached.
  for (uint32_t target : targets)
    if (!IsRecordStart(target)) return false;
  return true;
}

}  // namespace script
