/*
 * Texts are appended to one byte string while an offset per entry marks where each begins. Adding
 * probes the slots first and indexes only a text not found there, so lookups keep leading to the
 * earliest equal entry.
 */
#include "script/TextTable.h"

#include <functional>

namespace script {
namespace {

uint32_t HashOf(std::string_view text) { return static_cast<uint32_t>(std::hash<std::string_view>()(text)); }

}  // namespace

// The index must lie in 0 to Count() - 1. Storing "ab" and "c" gives offsets 0 and 3, so entry 0
// spans 0 to 3, and taking off its terminator leaves 2 bytes. The view points into bytes_ and may
// dangle after the next Add.
std::string_view TextTable::At(int32_t index) const {
  uint32_t begin = offsets_[static_cast<size_t>(index)];
  uint32_t end = static_cast<size_t>(index) + 1 < offsets_.size() ? offsets_[static_cast<size_t>(index) + 1]
                                                                 : static_cast<uint32_t>(bytes_.size());
  return std::string_view(bytes_.data() + begin, end - begin - 1);
}

int32_t TextTable::Find(std::string_view text) const {
  if (slots_.empty()) return -1;
  uint32_t hash = HashOf(text), mask = static_cast<uint32_t>(slots_.size() - 1);
  // The probe ends at an empty slot, and Index keeps at least half of them empty, so it cannot
  // circle forever.
  for (uint32_t i = hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
    uint64_t slot = slots_[i];
    int32_t entry = static_cast<int32_t>(static_cast<uint32_t>(slot) - 1);
    if (static_cast<uint32_t>(slot >> 32) == hash && At(entry) == text) return entry;
  }
  return -1;
}

int32_t TextTable::Add(std::string_view text) {
  if (Count() + 1 >= capacity_) return -1;
  bool indexed = Find(text) >= 0;  // an earlier equal entry keeps answering
  uint32_t entry = static_cast<uint32_t>(offsets_.size());
  offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
  bytes_.append(text);
  bytes_.push_back('\0');
  if (!indexed) Index(entry, HashOf(text));
  return static_cast<int32_t>(entry);
}

void TextTable::Index(uint32_t entry, uint32_t hash) {
  // Growth must come before the mask is taken, because it changes the slot count. Unindexed
  // duplicates count too: with 2048 slots, the 1024th entry triggers it.
  if ((offsets_.size() + 1) * 2 > slots_.size()) Grow();
  uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
  uint32_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  // Adding 1 to the entry keeps entry 0 with hash 0 distinct from an empty slot.
  slots_[i] = static_cast<uint64_t>(hash) << 32 | (entry + 1);
}

// Doubles the slots and places the indexed entries again (only the first of equal texts
// is ever indexed, so their order does not matter).
void TextTable::Grow() {
  std::vector<uint64_t> old(slots_.size() < 1024 ? 2048 : slots_.size() * 2, 0);
  old.swap(slots_);
  uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    // The hash stored in the slot's upper half gives the new position, so no text is hashed again.
    uint32_t i = static_cast<uint32_t>(slot >> 32) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TextTable::Reserve(size_t bytes) {
  bytes_.reserve(bytes);
  offsets_.reserve(bytes / 16);
}

void TextTable::Clear() {
  bytes_.clear();
  offsets_.clear();
  slots_.clear();
}

}  // namespace script
