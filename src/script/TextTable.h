#pragma once
// The text table of a compile: every distinct text once, indexed from 0 in the order first
// stored. A hash index gives the same index as a search from the start of the table would:
// the first entry with equal bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>

namespace script {

class TextTable {
 public:
  // The compile stops when storing would make this many entries.
  static constexpr int32_t kCapacity = 70000;

  // Index of the first equal text, or -1.
  int32_t Find(std::string_view text) const;
  // Stores the text as a new entry (also when an equal one exists) and returns its index,
  // or -1 when the table is full.
  int32_t Add(std::string_view text);
  int32_t Count() const { return static_cast<int32_t>(texts_.size()); }
  const std::string& At(int32_t index) const { return texts_[static_cast<size_t>(index)]; }
  void Clear();

 private:
  std::deque<std::string> texts_;  // a deque never moves its elements: the keys view them
  std::unordered_map<std::string_view, int32_t> first_;
};

}  // namespace script
