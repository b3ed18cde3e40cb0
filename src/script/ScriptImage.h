#pragma once
// A loaded compiled script (the plain image) with its label and text tables, checked as a
// whole before use: the tables must lie inside the image and end with their terminators,
// every record of the code must fit and be followed by the next up to the end record,
// texts must exist, and jump slots and label offsets must point at a record of the code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

class ScriptImage {
 public:
  static constexpr uint32_t kMaxImageSize = 1000000;
  static constexpr uint32_t kHeaderSize = 8;
  static constexpr size_t kMaxLabels = 6000;
  static constexpr size_t kMaxTexts = 70000;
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
  size_t TextCount() const { return texts_.size(); }
  // The text of an index, or an empty text for an index outside the table.
  std::string_view Text(int32_t index) const;
  const std::vector<Label>& Labels() const { return labels_; }

 private:
  bool ReadTables();
  bool CheckCode() const;

  std::vector<uint8_t> bytes_;
  uint32_t codeEnd_ = 0;
  std::vector<std::string_view> texts_;
  std::vector<Label> labels_;
};

}  // namespace script
