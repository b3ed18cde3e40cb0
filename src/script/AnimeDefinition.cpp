#include "script/AnimeDefinition.h"

#include "base/ByteStream.h"

namespace script {
namespace {

constexpr size_t kIntsAt = AnimeDefinition::kNameSize + AnimeDefinition::kPictureSize;

// A name field read back: up to its terminator, and never more than the field keeps with one.
std::string GetName(const ConstByteSpan& block, size_t at, size_t field) {
  std::string name = block.Text(at, field);
  if (name.size() == field) name.pop_back();
  return name;
}

}  // namespace

std::array<uint8_t, AnimeDefinition::kSize> AnimeDefinition::Encode() const {
  std::array<uint8_t, kSize> bytes{};
  ByteSpan block(bytes.data(), bytes.size());
  block.SetText(0, kNameSize, name);
  block.SetText(kNameSize, kPictureSize, picture);
  size_t at = kIntsAt;
  auto put = [&](int32_t v) {
    block.SetI32(at, v);
    at += 4;
  };
  for (int32_t v : values) put(v);
  put(extra);
  put(count);
  for (int32_t v : list) put(v);
  put(kind);
  return bytes;
}

// The block holds exactly kSize bytes, so every field read below is there.
AnimeDefinition AnimeDefinition::Decode(const uint8_t* bytes) {
  ConstByteSpan block(bytes, kSize);
  AnimeDefinition d;
  d.name = GetName(block, 0, kNameSize);
  d.picture = GetName(block, kNameSize, kPictureSize);
  size_t at = kIntsAt;
  auto get = [&](int32_t* v) {
    *v = block.I32(at);
    at += 4;
  };
  for (int32_t& v : d.values) get(&v);
  get(&d.extra);
  get(&d.count);
  for (int32_t& v : d.list) get(&v);
  get(&d.kind);
  return d;
}

}  // namespace script
