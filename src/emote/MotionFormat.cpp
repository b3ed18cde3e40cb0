// The byte layout of motion files (README.md): a fixed header naming where each table lies,
// fixed-size records read field by field, a table of zero-terminated names and the atlas.
#include <bit>
#include <cmath>
#include <map>

#include "base/ByteStream.h"
#include "emote/MotionModel.h"

namespace emote {
namespace {

constexpr uint8_t kMagic[4] = {'M', 'P', 'S', 'B'};
constexpr uint32_t kVersion = 1;
// Magic, version and header size take 12 bytes and the fifteen fields of Header 60, together 72.
constexpr uint32_t kHeaderSize = 72;
// Each size is the sum of the fields ReadTables reads and WriteMotion writes: a part has ten of 4
// bytes, a binding four of 4 and two of 2. A changed record needs all three places changed.
constexpr uint32_t kPartSize = 40, kFrameSize = 16, kVariableSize = 12, kBindingSize = 20, kKeySize = 8;

// Header fields after magic, version and header size, in file order.
struct Header {
  uint32_t atlasWidth, atlasHeight, pixelOffset;
  uint32_t partCount, partOffset, frameCount, frameOffset, variableCount, variableOffset;
  uint32_t bindingCount, bindingOffset, keyCount, keyOffset, nameBytes, nameOffset;
};

// Returns false so that a check can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// True when count records of size bytes from offset lie inside the file.
bool TableFits(size_t fileSize, uint32_t offset, uint32_t count, uint32_t size) {
  // Multiplied in 64 bits: 0x20000000 keys of 8 bytes would come to 0 in 32 bits and seem to fit.
  uint64_t bytes = uint64_t(count) * size;
  // The offset is compared first, so the subtraction cannot wrap. In a file of 100 bytes, 7
  // records of 4 bytes fit from offset 72 and 8 do not; an empty table may start right at the end.
  return offset <= fileSize && bytes <= fileSize - offset;
}

// Checks the size, magic and version before it trusts any field, then the place of each table.
// Later readers rely on this and do no bounds checks of their own on the tables.
bool ReadHeader(const uint8_t* data, size_t size, Header* h, std::string* error) {
  if (data == nullptr || size < kHeaderSize) return Fail(error, "shorter than the header");
  for (int i = 0; i < 4; ++i)
    if (data[i] != kMagic[i]) return Fail(error, "not a motion file (magic)");
  ByteReader in(data, size, 4);
  uint32_t version = 0, headerSize = 0;
  in.U32(&version), in.U32(&headerSize);
  if (version != kVersion) return Fail(error, "unknown version " + std::to_string(version));
  if (headerSize != kHeaderSize) return Fail(error, "unknown header size");
  // The order here is the file's order and must match the list WriteMotion writes.
  uint32_t* fields[] = {&h->atlasWidth,    &h->atlasHeight,  &h->pixelOffset,   &h->partCount, &h->partOffset,
                        &h->frameCount,    &h->frameOffset,  &h->variableCount, &h->variableOffset,
                        &h->bindingCount,  &h->bindingOffset, &h->keyCount,     &h->keyOffset,
                        &h->nameBytes,     &h->nameOffset};
  for (uint32_t* field : fields) in.U32(field);
  // The limit is applied before the sides are multiplied below, and Render divides by both sides,
  // so neither may be 0.
  if (h->atlasWidth == 0 || h->atlasHeight == 0 || h->atlasWidth > kMaxAtlasSide || h->atlasHeight > kMaxAtlasSide)
    return Fail(error, "atlas size out of range");
  if (!TableFits(size, h->pixelOffset, h->atlasWidth * h->atlasHeight, 4)) return Fail(error, "atlas past the end");
  if (h->partCount == 0 || h->partCount > kMaxParts) return Fail(error, "part count out of range");
  // The names count as records of one byte, so the same check covers them.
  struct Table {
    uint32_t offset, count, recordSize;
    const char* name;
  } tables[] = {{h->partOffset, h->partCount, kPartSize, "parts"},
                {h->frameOffset, h->frameCount, kFrameSize, "frames"},
                {h->variableOffset, h->variableCount, kVariableSize, "variables"},
                {h->bindingOffset, h->bindingCount, kBindingSize, "bindings"},
                {h->keyOffset, h->keyCount, kKeySize, "keys"},
                {h->nameOffset, h->nameBytes, 1, "names"}};
  for (const Table& t : tables)
    if (!TableFits(size, t.offset, t.count, t.recordSize)) return Fail(error, std::string(t.name) + " past the end");
  return true;
}

// Reads fields of a fixed record; every read lies inside the table checked before.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size, size_t at) : in_(data, size, at) {}
  uint32_t U32() {
    uint32_t v = 0;
    in_.U32(&v);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint16_t U16() {
    uint16_t v = 0;
    in_.U16(&v);
    return v;
  }
  // A float; false in ok when it is not finite.
  float F32(bool* ok) {
    // The flag is only ever cleared, so one flag can gather the result of many reads.
    float v = std::bit_cast<float>(U32());
    if (!std::isfinite(v)) *ok = false;
    return v;
  }

 private:
  ByteReader in_;
};

// Takes a name by its offset in the name table. The terminating zero must lie inside the table:
// with 10 bytes and offset 7, two characters and their zero fit, three characters do not. A name
// of exactly kMaxNameBytes is still accepted.
bool ReadName(const uint8_t* data, const Header& h, uint32_t offset, std::string* name) {
  if (offset >= h.nameBytes) return false;
  const uint8_t* start = data + h.nameOffset + offset;
  size_t room = h.nameBytes - offset;
  for (size_t n = 0; n < room && n <= kMaxNameBytes; ++n)
    if (start[n] == 0) {
      name->assign(reinterpret_cast<const char*>(start), n);
      return true;
    }
  return false;
}

// Fills the tables of m and checks every index between them, so that players can follow indices
// without checking. On failure m is left half filled, which is why ParseMotion passes a local
// model.
bool ReadTables(const uint8_t* data, size_t size, const Header& h, MotionModel* m, std::string* error) {
  bool finite = true;
  m->frames.resize(h.frameCount);
  for (uint32_t i = 0; i < h.frameCount; ++i) {
    RecordReader r(data, size, h.frameOffset + size_t(i) * kFrameSize);
    Frame& f = m->frames[i];
    f.x = r.U32(), f.y = r.U32(), f.width = r.U32(), f.height = r.U32();
    // The position is tested before it is subtracted, so the differences cannot wrap. In an atlas
    // 256 wide, a frame at x 200 may be 56 wide but not 57.
    if (f.width == 0 || f.height == 0 || f.x >= h.atlasWidth || f.y >= h.atlasHeight ||
        f.width > h.atlasWidth - f.x || f.height > h.atlasHeight - f.y)
      return Fail(error, "frame " + std::to_string(i) + " outside the atlas");
  }
  m->parts.resize(h.partCount);
  for (uint32_t i = 0; i < h.partCount; ++i) {
    RecordReader r(data, size, h.partOffset + size_t(i) * kPartSize);
    Part& p = m->parts[i];
    uint32_t name = r.U32();
    p.parent = r.I32();
    p.firstFrame = r.U32(), p.frameCount = r.U32();
    p.pivotX = r.F32(&finite), p.pivotY = r.F32(&finite), p.x = r.F32(&finite), p.y = r.F32(&finite);
    p.opacity = r.F32(&finite);
    p.drawOrder = r.I32();
    std::string where = "part " + std::to_string(i);
    if (!ReadName(data, h, name, &p.name)) return Fail(error, where + ": bad name");
    // A parent always comes first, so a chain of parents cannot close into a loop.
    if (p.parent < -1 || p.parent >= static_cast<int32_t>(i)) return Fail(error, where + ": bad parent");
    // Added in 64 bits, since a first frame of 0xFFFFFFFF plus 1 would wrap to 0 and pass.
    if (p.frameCount == 0 || uint64_t(p.firstFrame) + p.frameCount > h.frameCount)
      return Fail(error, where + ": frames out of range");
  }
  m->variables.resize(h.variableCount);
  for (uint32_t i = 0; i < h.variableCount; ++i) {
    RecordReader r(data, size, h.variableOffset + size_t(i) * kVariableSize);
    Variable& v = m->variables[i];
    if (!ReadName(data, h, r.U32(), &v.name) || v.name.empty())
      return Fail(error, "variable " + std::to_string(i) + ": bad name");
    v.initial = r.F32(&finite);
    v.cycle = r.F32(&finite);
    if (v.cycle < 0) return Fail(error, "variable " + v.name + ": negative cycle");
    // Names must differ because FindVariable stops at the first match; a second variable of the
    // same name could never be set.
    for (uint32_t j = 0; j < i; ++j)
      if (m->variables[j].name == v.name) return Fail(error, "variable " + v.name + " twice");
  }
  // Read before the bindings, whose check below looks at the key inputs.
  m->keys.resize(h.keyCount);
  for (uint32_t i = 0; i < h.keyCount; ++i) {
    RecordReader r(data, size, h.keyOffset + size_t(i) * kKeySize);
    m->keys[i].input = r.F32(&finite), m->keys[i].output = r.F32(&finite);
  }
  m->bindings.resize(h.bindingCount);
  for (uint32_t i = 0; i < h.bindingCount; ++i) {
    RecordReader r(data, size, h.bindingOffset + size_t(i) * kBindingSize);
    Binding& b = m->bindings[i];
    b.variable = r.U32(), b.part = r.U32();
    uint16_t property = r.U16();
    r.U16();  // reserved
    b.firstKey = r.U32(), b.keyCount = r.U32();
    std::string where = "binding " + std::to_string(i);
    if (b.variable >= h.variableCount || b.part >= h.partCount) return Fail(error, where + ": bad index");
    // Checked before the cast, so b.property holds only values below Property::Count.
    if (property >= static_cast<uint16_t>(Property::Count)) return Fail(error, where + ": unknown property");
    b.property = static_cast<Property>(property);
    if (b.keyCount == 0 || uint64_t(b.firstKey) + b.keyCount > h.keyCount)
      return Fail(error, where + ": keys out of range");
    // Equal neighbours are allowed: inputs 0, 10, 10, 20 pass, while 0, 10, 5 is refused.
    for (uint32_t k = 1; k < b.keyCount; ++k)
      if (m->keys[b.firstKey + k].input < m->keys[b.firstKey + k - 1].input)
        return Fail(error, where + ": key inputs not in order");
  }
  // Tested once for all tables. A NaN slips through the comparisons above, such as the one for a
  // negative cycle, and is refused here.
  if (!finite) return Fail(error, "a value is not a finite number");
  return true;
}

// Stores the float's bit pattern, the reverse of RecordReader::F32, so values come back exactly.
void PutF32(ByteWriter* out, float value) { out->U32(std::bit_cast<uint32_t>(value)); }

}  // namespace

// Checks the header and table places but not the records, so an image accepted here can still fail
// in ParseMotion. The outputs are set only on success.
bool FindMotionPixels(const uint8_t* data, size_t size, size_t* offset, size_t* byteCount) {
  Header h{};
  if (!ReadHeader(data, size, &h, nullptr)) return false;
  *offset = h.pixelOffset;
  *byteCount = size_t(h.atlasWidth) * h.atlasHeight * 4;
  return true;
}

// Builds a local model and moves it out at the end, so a failure leaves the caller's model
// untouched. The pixels are copied, and nothing in the model points into data.
bool ParseMotion(const uint8_t* data, size_t size, MotionModel* model, std::string* error) {
  Header h{};
  MotionModel m;
  if (!ReadHeader(data, size, &h, error) || !ReadTables(data, size, h, &m, error)) return false;
  m.atlasWidth = h.atlasWidth, m.atlasHeight = h.atlasHeight;
  const uint8_t* pixels = data + h.pixelOffset;
  m.pixels.assign(pixels, pixels + size_t(h.atlasWidth) * h.atlasHeight * 4);
  *model = std::move(m);
  return true;
}

// Lays out the file as header, parts, frames, variables, bindings, keys, names and pixels, then
// writes it in that order. out changes only on success.
bool WriteMotion(const MotionModel& m, std::vector<uint8_t>* out, std::string* error) {
  if (m.pixels.size() != size_t(m.atlasWidth) * m.atlasHeight * 4) return Fail(error, "atlas pixel count");
  // The name table: each distinct name once.
  std::vector<uint8_t> names;
  std::map<std::string, uint32_t> nameAt;
  // Returns a name's offset, adding the name at its first use: "a", "bc", "a" give 0, 2, 0 and a
  // table of 5 bytes.
  auto name = [&](const std::string& text) {
    auto [it, added] = nameAt.emplace(text, static_cast<uint32_t>(names.size()));
    if (added) names.insert(names.end(), text.begin(), text.end()), names.push_back(0);
    return it->second;
  };
  uint32_t offset = kHeaderSize;
  // Hands out the next free offset and moves past the table: with 2 parts and 3 frames, parts
  // start at 72, frames at 152 and variables at 200.
  auto place = [&](size_t count, uint32_t recordSize) {
    uint32_t at = offset;
    offset += static_cast<uint32_t>(count * recordSize);
    return at;
  };
  // All names are gathered first, because the size of their table must be final before the pixels
  // behind it can be placed.
  for (const Part& p : m.parts) name(p.name);
  for (const Variable& v : m.variables) name(v.name);
  // Summed in 64 bits before any call of place, whose offsets and additions have only 32.
  if (uint64_t(m.pixels.size()) + names.size() + kHeaderSize + m.parts.size() * kPartSize +
          m.frames.size() * kFrameSize + m.variables.size() * kVariableSize + m.bindings.size() * kBindingSize +
          m.keys.size() * kKeySize >
      UINT32_MAX)
    return Fail(error, "file too large");
  // The order of these calls decides the file's layout and must be the order of the writes below,
  // or the header would point at the wrong tables.
  uint32_t parts = place(m.parts.size(), kPartSize), frames = place(m.frames.size(), kFrameSize);
  uint32_t variables = place(m.variables.size(), kVariableSize), bindings = place(m.bindings.size(), kBindingSize);
  uint32_t keys = place(m.keys.size(), kKeySize), nameTable = place(names.size(), 1);
  uint32_t pixels = place(m.pixels.size(), 1);

  ByteWriter w;
  // After the last place, offset is the size of the whole file.
  w.Reserve(offset);
  w.Bytes(kMagic, 4), w.U32(kVersion), w.U32(kHeaderSize);
  for (uint32_t field : {m.atlasWidth, m.atlasHeight, pixels, uint32_t(m.parts.size()), parts,
                         uint32_t(m.frames.size()), frames, uint32_t(m.variables.size()), variables,
                         uint32_t(m.bindings.size()), bindings, uint32_t(m.keys.size()), keys,
                         uint32_t(names.size()), nameTable})
    w.U32(field);
  for (const Part& p : m.parts) {
    // The name is already in the table, so this call only looks up its offset and adds nothing.
    w.U32(name(p.name)), w.I32(p.parent), w.U32(p.firstFrame), w.U32(p.frameCount);
    for (float f : {p.pivotX, p.pivotY, p.x, p.y, p.opacity}) PutF32(&w, f);
    w.I32(p.drawOrder);
  }
  for (const Frame& f : m.frames) w.U32(f.x), w.U32(f.y), w.U32(f.width), w.U32(f.height);
  for (const Variable& v : m.variables) w.U32(name(v.name)), PutF32(&w, v.initial), PutF32(&w, v.cycle);
  for (const Binding& b : m.bindings)
    w.U32(b.variable), w.U32(b.part), w.U16(static_cast<uint16_t>(b.property)), w.U16(0), w.U32(b.firstKey),
        w.U32(b.keyCount);
  for (const Key& k : m.keys) PutF32(&w, k.input), PutF32(&w, k.output);
  w.Bytes(names.data(), names.size());
  w.Bytes(m.pixels.data(), m.pixels.size());
  std::vector<uint8_t> bytes = w.Take();
  // What is written must read back: the reader's checks are the one statement of the rules.
  MotionModel check;
  if (!ParseMotion(bytes.data(), bytes.size(), &check, error)) return false;
  *out = std::move(bytes);
  return true;
}

}  // namespace emote
