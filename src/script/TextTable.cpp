#include "script/TextTable.h"

namespace script {

int32_t TextTable::Find(std::string_view text) const {
  auto found = first_.find(text);
  return found == first_.end() ? -1 : found->second;
}

int32_t TextTable::Add(std::string_view text) {
  if (Count() + 1 >= kCapacity) return -1;
  texts_.emplace_back(text);
  first_.emplace(texts_.back(), Count() - 1);  // keeps an earlier equal entry
  return Count() - 1;
}

void TextTable::Clear() {
  texts_.clear();
  first_.clear();
}

}  // namespace script
