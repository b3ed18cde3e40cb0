#include "script/ScriptImage.h"

#include <algorithm>

#include "script/ByteReader.h"
#include "script/ScriptRecords.h"

namespace script {
namespace {

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  ByteReader(bytes.data(), bytes.size(), at).U32(&v);
  return v;
}

}  // namespace

void ScriptImage::Clear() {
  bytes_.clear();
  texts_.clear();
  labels_.clear();
  codeEnd_ = 0;
}

std::string_view ScriptImage::Text(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= texts_.size()) return std::string_view();
  return texts_[static_cast<size_t>(index)];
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
  uint32_t labelAt = ReadU32(bytes_, 0), textAt = ReadU32(bytes_, 4);
  if (labelAt < kHeaderSize || textAt < kHeaderSize) return false;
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
    std::string_view text;
    if (!texts.String(&text)) return false;
    if (text.empty()) break;
    if (texts_.size() >= kMaxTexts) return false;
    texts_.push_back(text);
  }
  return true;
}

// Walks the records from the header to the end of the code, which must close with the end
// record; then checks texts and jump targets against what the walk found.
bool ScriptImage::CheckCode() const {
  std::vector<bool> starts(codeEnd_, false);
  std::vector<uint32_t> targets;
  Record record;
  uint32_t at = kHeaderSize;
  uint8_t last = 0;
  while (at < codeEnd_) {
    if (!DecodeRecord(bytes_.data(), codeEnd_, at, &record)) return false;
    starts[at] = true;
    last = record.opcode;
    for (const Operand& o : record.operands) {
      if (o.field == Field::Text && (o.number < 0 || static_cast<size_t>(o.number) >= texts_.size())) return false;
      if (o.field == Field::Slot) targets.push_back(static_cast<uint32_t>(o.number));
    }
    at += record.size;
  }
  if (at != codeEnd_ || last != op::kEnd) return false;
  for (const Label& label : labels_) targets.push_back(label.offset);
  for (uint32_t target : targets)
    if (target >= codeEnd_ || !starts[target]) return false;
  return true;
}

}  // namespace script
