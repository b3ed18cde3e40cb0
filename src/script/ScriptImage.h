#pragma once
// A loaded compiled script (the plain image) with its label and text tables, checked as a
// whole before use: the tables must lie inside the image and end with their terminators,
// every record of the code must fit and be followed by the next up to the end record,
// texts must exist, and jump slots and label offsets must point at a record of the code.
//
// The limits are those of a full game's scenario (a few hundred thousand lines): offsets
// and indices in the records are 4 bytes wide, so only these counts bound an image. An
// image made under the smaller limits of earlier builds loads unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

class ScriptImage {
 public:
  static constexpr uint32_t kMaxImageSize = 64u << 20;
  static constexpr uint32_t kHeaderSize = 8;
  static constexpr size_t kMaxLabels = 1000000;
  static constexpr size_t kMaxTexts = 4000000;
  static constexpr size_t kMaxLabelName = 32767;

  struct Label {
    std::string_view name;
    uint32_t offset;
  };

  // Takes the plain image; false (and an empty image) when it is damaged.
  bool Load(std::vector<uint8_t> image);
  void Clear();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // End of the code: the records lie in [kHeaderSize, CodeEnd()).
  uint32_t CodeEnd() const { return codeEnd_; }
  // True when offset is where a record of the code starts.
  bool IsRecordStart(int64_t offset) const {
    return offset >= 0 && offset < static_cast<int64_t>(recordStarts_.size()) &&
           recordStarts_[static_cast<size_t>(offset)];
  }
  size_t TextCount() const { return textStarts_.empty() ? 0 : textStarts_.size() - 1; }
  // The text of an index, or an empty text for an index outside the table.
  std::string_view Text(int32_t index) const;
  const std::vector<Label>& Labels() const { return labels_; }

 private:
  bool ReadTables();
  bool CheckCode();

  std::vector<uint8_t> bytes_;
  uint32_t codeEnd_ = 0;
  // Where each text starts, and one entry more where the table's terminator stands: text i
  // runs up to the byte before textStarts_[i + 1] (4 bytes a text, not a view's 16).
  std::vector<uint32_t> textStarts_;
  std::vector<Label> labels_;
  std::vector<bool> recordStarts_;
};

}  // namespace script
