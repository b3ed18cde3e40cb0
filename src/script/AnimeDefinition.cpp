#include "script/AnimeDefinition.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "script/ByteReader.h"

namespace script {
namespace {

void PutName(std::vector<uint8_t>& out, const std::string& name, uint32_t field) {
  size_t length = std::min<size_t>(name.size(), field - 1);
  out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
  out.insert(out.end(), field - length, 0);
}

std::string GetName(const uint8_t* at, uint32_t field) {
  const void* nul = std::memchr(at, 0, field);
  size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - at) : field - 1;
  return std::string(reinterpret_cast<const char*>(at), length);
}

}  // namespace

std::array<uint8_t, AnimeDefinition::kSize> AnimeDefinition::Encode() const {
  std::vector<uint8_t> out;
  out.reserve(kSize);
  PutName(out, name, kNameSize);
  PutName(out, picture, kPictureSize);
  for (int32_t v : values) PutLittleEndian(out, static_cast<uint32_t>(v), 4);
  for (int32_t v : {extra, count}) PutLittleEndian(out, static_cast<uint32_t>(v), 4);
  for (int32_t v : list) PutLittleEndian(out, static_cast<uint32_t>(v), 4);
  PutLittleEndian(out, static_cast<uint32_t>(kind), 4);
  std::array<uint8_t, kSize> block{};
  std::copy(out.begin(), out.end(), block.begin());
  return block;
}

// The block holds exactly kSize bytes, so every field read below is there.
AnimeDefinition AnimeDefinition::Decode(const uint8_t* block) {
  AnimeDefinition d;
  d.name = GetName(block, kNameSize);
  d.picture = GetName(block + kNameSize, kPictureSize);
  ByteReader in(block, kSize, kNameSize + kPictureSize);
  for (int32_t& v : d.values) in.I32(&v);
  in.I32(&d.extra);
  in.I32(&d.count);
  for (int32_t& v : d.list) in.I32(&v);
  in.I32(&d.kind);
  return d;
}

}  // namespace script
