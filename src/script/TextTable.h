#pragma once
// The text table of a compile: every distinct text once, indexed from 0 in the order first
// stored. An open-addressing hash index gives the same index as a search from the start of
// the table would: the first entry with equal bytes. The texts are kept back to back with
// their terminators, which is also their stored form in the compiled image.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

class TextTable {
 public:
  // Storing fails when it would make capacity entries.
  explicit TextTable(int32_t capacity) : capacity_(capacity) {}

  // Index of the first equal text, or -1.
  int32_t Find(std::string_view text) const;
  // Stores the text as a new entry (also when an equal one exists) and returns its index,
  // or -1 when the table is full.
  int32_t Add(std::string_view text);
  int32_t Count() const { return static_cast<int32_t>(offsets_.size()); }
  std::string_view At(int32_t index) const;
  // Every text with its terminating 0, in index order.
  const std::string& Stored() const { return bytes_; }
  void Clear();
  // Room for texts of about this many bytes in all, so that growing copies nothing.
  void Reserve(size_t bytes);

 private:
  void Index(uint32_t entry, uint32_t hash);
  void Grow();

  int32_t capacity_;
  std::string bytes_;
  std::vector<uint32_t> offsets_;
  // Open addressing, a power of two long: hash << 32 | (entry + 1), or 0 for an empty slot.
  // The hash beside the entry lets a probe skip other texts without touching them.
  std::vector<uint64_t> slots_;
};

}  // namespace script
