#include "script/AnimeDefinition.h"

#include <cstring>

namespace script {
namespace {

void PutInt(uint8_t* at, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetInt(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

void PutName(uint8_t* at, const std::string& name, uint32_t field) {
  std::memcpy(at, name.data(), std::min<size_t>(name.size(), field - 1));
}

std::string GetName(const uint8_t* at, uint32_t field) {
  const void* nul = std::memchr(at, 0, field);
  size_t length = nul ? static_cast<const uint8_t*>(nul) - at : field - 1;
  return std::string(reinterpret_cast<const char*>(at), length);
}

constexpr uint32_t kValuesAt = AnimeDefinition::kNameSize + AnimeDefinition::kPictureSize;
constexpr uint32_t kExtraAt = kValuesAt + 7 * 4;
constexpr uint32_t kCountAt = kExtraAt + 4;
constexpr uint32_t kListAt = kCountAt + 4;
constexpr uint32_t kKindAt = AnimeDefinition::kSize - 4;
static_assert(kListAt + AnimeDefinition::kListSize * 4 == kKindAt);

}  // namespace

std::array<uint8_t, AnimeDefinition::kSize> AnimeDefinition::Encode() const {
  std::array<uint8_t, kSize> block{};
  PutName(block.data(), name, kNameSize);
  PutName(block.data() + kNameSize, picture, kPictureSize);
  for (int i = 0; i < 7; ++i) PutInt(block.data() + kValuesAt + 4 * i, values[i]);
  PutInt(block.data() + kExtraAt, extra);
  PutInt(block.data() + kCountAt, count);
  for (uint32_t i = 0; i < kListSize; ++i) PutInt(block.data() + kListAt + 4 * i, list[i]);
  PutInt(block.data() + kKindAt, kind);
  return block;
}

AnimeDefinition AnimeDefinition::Decode(const uint8_t* block) {
  AnimeDefinition d;
  d.name = GetName(block, kNameSize);
  d.picture = GetName(block + kNameSize, kPictureSize);
  for (int i = 0; i < 7; ++i) d.values[i] = GetInt(block + kValuesAt + 4 * i);
  d.extra = GetInt(block + kExtraAt);
  d.count = GetInt(block + kCountAt);
  for (uint32_t i = 0; i < kListSize; ++i) d.list[i] = GetInt(block + kListAt + 4 * i);
  d.kind = GetInt(block + kKindAt);
  return d;
}

}  // namespace script
