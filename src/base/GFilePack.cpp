/*
 * Builds and reads pack archives through an index held in three parallel vectors, where element i
 * of each describes entry i. A build collects entries first, writes the complete header once, then
 * appends the contents one entry per call, so progress can be shown between calls. Reading loads
 * and checks the whole index, after which a lookup turns an id or name into an index and one range
 * of the file is read. The state value keeps the phases apart: entries are added only while
 * building, and contents written only after the header.
 */
#include "base/GFilePack.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/GResult.h"
#include "base/LittleEndian.h"
#include "platform/sjis.h"

using namespace gresult;

namespace {

// The part of a CP932 path after its last backslash (the whole path without one).
const char* BaseName(const char* path) {
  // In CP932 the second byte of a two-byte character can equal the backslash, so a plain byte
  // search could cut a name inside a character.
  size_t cut = sjis::LastSeparator(path);
  return cut == std::string_view::npos ? path : path + cut + 1;
}

}  // namespace

GFilePack::~GFilePack() { Reset(); }

// Capacity 0 marks that no index is reserved, which CheckRoom and GrowIndex refuse. The state is
// left alone.
int32_t GFilePack::FreeIndex() {
  sources_.clear();
  names_.clear();
  entries_.clear();
  capacity_ = 0;
  return kOk;
}

int32_t GFilePack::ReserveIndex(uint32_t n) {
  if (n == 0) return kZeroCount;
  FreeIndex();
  try {
    sources_.reserve(n);
    names_.reserve(n);
    entries_.reserve(n);
  } catch (const std::bad_alloc&) {
    FreeIndex();
    return kNoMemory;
  }
  capacity_ = static_cast<int32_t>(n);
  // Reserving always ends in kIdle, so BeginBuild sets kBuilding only after this call.
  state_ = kIdle;
  return kOk;
}

int32_t GFilePack::GrowIndex(uint32_t extra) {
  if (extra == 0) return kZeroCount;
  if (capacity_ == 0) return kIndexFull;
  try {
    uint32_t wanted = static_cast<uint32_t>(capacity_) + extra;
    sources_.reserve(wanted);
    names_.reserve(wanted);
    entries_.reserve(wanted);
    capacity_ = static_cast<int32_t>(wanted);
  } catch (const std::bad_alloc&) {
    // capacity_ is raised only after all three reserves succeed, so a failure here keeps the old
    // limit and every entry.
    return kNoMemory;
  }
  return kOk;
}

int32_t GFilePack::WriteIndex() {
  // Header: N, the records, then the names; offsets become absolute by adding its length.
  uint64_t headerLength = 4 + uint64_t{kRecordSize} * entries_.size();
  for (const std::string& name : names_) headerLength += name.size() + 1;
  for (const GPackEntry& entry : entries_) {
    // Checked for all entries before any offset changes, because the file stores offsets in 32
    // bits.
    if (headerLength + entry.offset + entry.size > UINT32_MAX) return kOutOfRange;
  }
  std::vector<uint8_t> header(headerLength);
  StoreLittle<uint32_t>(header.data(), static_cast<uint32_t>(entries_.size()));
  size_t at = 4 + kRecordSize * entries_.size();
  for (const std::string& name : names_) {
    std::memcpy(header.data() + at, name.c_str(), name.size() + 1);
    at += name.size() + 1;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    // The entries in memory are moved too, since WriteNextEntry compares them with the real file
    // position. Two entries of 10 and 20 bytes with 5-letter names have a header of 4 + 24 + 12 =
    // 40, so offsets 0 and 10 become 40 and 50.
    entries_[i].offset += static_cast<uint32_t>(headerLength);
    uint8_t* record = header.data() + 4 + kRecordSize * i;
    StoreLittle<uint32_t>(record, static_cast<uint32_t>(entries_[i].id));
    StoreLittle<uint32_t>(record + 4, entries_[i].offset);
    StoreLittle<uint32_t>(record + 8, entries_[i].size);
  }
  int32_t result = CreateWrite(Path());
  if (result == kOk) result = Write(header.data(), static_cast<uint32_t>(header.size()));
  int32_t closed = Close();
  return result != kOk ? result : closed;
}

int32_t GFilePack::ReadIndex() {
  FreeIndex();
  state_ = kIdle;
  int32_t result = OpenRead(Path());
  if (result != kOk) return result;
  // Read the whole index at once, bounded by what the file can hold: a count or a name that
  // does not fit the file is refused before anything larger than the file is allocated.
  int64_t fileSize = GetSize();
  uint8_t countBytes[4];
  // A negative size from GetSize fails the first test, and Tell shows whether all 4 bytes really
  // arrived.
  if (fileSize < 4 || Read(countBytes, 4) != kOk || Tell() != 4) {
    Close();
    return kOutOfRange;
  }
  uint32_t n = LoadLittle<uint32_t>(countBytes);
  if (n == 0) return Close();
  // Computed in 64 bits, as a large count from the file would wrap in 32 and pass the size test.
  uint64_t recordsEnd = 4 + uint64_t{kRecordSize} * n;
  if (recordsEnd > static_cast<uint64_t>(fileSize)) {
    Close();
    return kOutOfRange;
  }
  uint64_t namesMax = uint64_t{n} * (kMaxNameLength + 1);
  // The length of the names is not stored, so this takes the longest they could be or the rest of
  // the file, whichever is less. With 2 entries in a 100-byte file that is 24 + min(528, 72) = 96
  // bytes; content bytes caught in it are never parsed.
  uint64_t indexLength = recordsEnd - 4 + std::min<uint64_t>(namesMax, fileSize - recordsEnd);
  std::vector<uint8_t> index(indexLength);
  int64_t done = ReadUpTo(index.data(), static_cast<uint32_t>(indexLength));
  Close();
  if (done < 0) return kIoFailed;
  if (static_cast<uint64_t>(done) != indexLength) return kOutOfRange;

  result = ReserveIndex(n);
  if (result != kOk) return result;
  // The buffer starts after the count word, so the names begin right behind the records, without
  // the 4.
  size_t at = kRecordSize * n;
  for (uint32_t i = 0; i < n; ++i) {
    // The search covers one name and its terminator at most and stays inside the buffer. A name
    // that is too long, unterminated or absent gives null.
    const uint8_t* end = static_cast<const uint8_t*>(
        std::memchr(index.data() + at, 0, std::min<size_t>(kMaxNameLength + 1, indexLength - at)));
    const uint8_t* record = index.data() + kRecordSize * i;
    GPackEntry entry{static_cast<int32_t>(LoadLittle<uint32_t>(record)), LoadLittle<uint32_t>(record + 4), LoadLittle<uint32_t>(record + 8)};
    if (end == nullptr || uint64_t{entry.offset} + entry.size > static_cast<uint64_t>(fileSize)) {
      // One bad entry drops the whole index, so a failed read never leaves a partial list.
      FreeIndex();
      return kOutOfRange;
    }
    names_.emplace_back(reinterpret_cast<const char*>(index.data() + at), end - (index.data() + at));
    entries_.push_back(entry);
    sources_.emplace_back();
    at = end - index.data() + 1;
  }
  return kOk;
}

int32_t GFilePack::CheckRoom() {
  if (state_ != kBuilding) return kNotBuilding;
  if (capacity_ == 0) return kIndexFull;
  // Growing by 100 at a time lets a build exceed the capacity given to BeginBuild.
  if (Count() >= capacity_) return GrowIndex(100);
  return kOk;
}

int32_t GFilePack::AddEntry(const char* name, int32_t id, uint32_t size) {
  if (name == nullptr) return kNullPointer;
  // ReadIndex refuses longer names, so a pack containing one could not be opened again.
  if (std::strlen(name) > kMaxNameLength) return kOutOfRange;
  // Contents lie back to back, so each entry starts where the last one ends: sizes 10 and 20 put
  // the third at 30.
  uint64_t offset = entries_.empty() ? 0 : uint64_t{entries_.back().offset} + entries_.back().size;
  if (offset + size > UINT32_MAX) return kOutOfRange;
  names_.emplace_back(name);
  entries_.push_back(GPackEntry{id, static_cast<uint32_t>(offset), size});
  // The blank source keeps the vectors aligned; AddMemory or AddFile fills it in afterwards.
  sources_.emplace_back();
  return kOk;
}

int32_t GFilePack::ReadEntry(int32_t index, void* destination) {
  if (index < 0 || index >= Count()) return kOpenFailed;
  const GPackEntry& entry = entries_[index];
  // ReadAt would answer a count of 0 with kZeroCount, and the destination may be null for an empty
  // entry.
  if (entry.size == 0) return kOk;
  return ReadAt(destination, entry.offset, entry.size);
}

int32_t GFilePack::FindByName(const char* name) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (sjis::CompareNoCase(names_[i].c_str(), name) == 0) return i;
  return -1;
}

// Ids need not be unique, as they default to 0 when adding; the lowest index wins.
int32_t GFilePack::FindById(int32_t id) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (entries_[i].id == id) return i;
  return -1;
}

int32_t GFilePack::Reset() {
  state_ = kIdle;
  writeCursor_ = 0;
  return FreeIndex();
}

int32_t GFilePack::BeginBuild(uint32_t capacity) {
  int32_t result = ReserveIndex(capacity);
  if (result == kOk) state_ = kBuilding;
  return result;
}

int32_t GFilePack::AddMemory(const char* name, const GFileMem& memory, int32_t id) {
  int32_t result = CheckRoom();
  if (result != kOk) return result;
  if (name == nullptr) return kNullPointer;
  // The contents are copied, so the caller may change or free its own buffer before the pack is
  // written.
  auto copy = std::make_unique<GFileMem>();
  uint32_t size = static_cast<uint32_t>(memory.GetMemSize());
  copy->Allocate(size);
  if (size != 0 && copy->GetBuffer() == nullptr) return kNoMemory;
  if (size != 0) std::memcpy(copy->GetBuffer(), memory.GetBuffer(), size);
  result = AddEntry(name, id, size);
  if (result == kOk) sources_.back().memory = std::move(copy);
  return result;
}

// Only the size is taken now. The contents are read in WriteNextEntry, so the file must stay in
// place with the same size until then.
int32_t GFilePack::AddFile(const char* path, int32_t id) {
  int32_t result = CheckRoom();
  if (result != kOk) return result;
  if (path == nullptr) return kNullPointer;
  GFile file;
  result = file.OpenRead(path);
  if (result != kOk) return result;
  int32_t size = file.GetSize();
  file.Close();
  if (size < 0) return kOutOfRange;
  result = AddEntry(BaseName(path), id, static_cast<uint32_t>(size));
  if (result == kOk) sources_.back().path = path;
  return result;
}

int32_t GFilePack::BeginWrite(const char* path) {
  if (state_ != kBuilding) return kNotBuilding;
  if (entries_.empty()) return kIndexFull;
  int32_t result = SetPath(path);
  if (result == kOk) result = WriteIndex();
  if (result != kOk) return result;
  writeCursor_ = 0;
  // From here CheckRoom refuses new entries, because the header on disk already fixes the count
  // and offsets.
  state_ = kWriting;
  return kOk;
}

int32_t GFilePack::WriteNextEntry(int32_t* count, int32_t* percent) {
  if (state_ != kWriting) return kNotBuilding;
  if (writeCursor_ >= Count()) return kAllWritten;
  const GPackEntry& entry = entries_[writeCursor_];
  const Source& source = sources_[writeCursor_];
  GFileMem loaded;
  const GFileMem* contents = source.memory.get();
  if (contents == nullptr) {
    int32_t result = loaded.LoadFromFile(source.path.c_str(), 0);
    // Loading an empty file gives kZeroCount, which is right for an entry recorded with size 0.
    if (result != kOk && !(result == kZeroCount && entry.size == 0)) return result;
    contents = &loaded;
  }
  // A source that changed size since it was added would shift every later entry.
  if (static_cast<uint32_t>(contents->GetMemSize()) != entry.size) return kOutOfRange;
  int32_t result = OpenOrCreate(Path());
  if (result == kOk) result = SeekEnd();
  // The file must end exactly where the header says this entry starts; anything else would put the
  // contents at the wrong offset.
  if (result == kOk && static_cast<uint32_t>(Tell()) != entry.offset) result = kOutOfRange;
  if (result == kOk && entry.size != 0) result = Write(contents->GetBuffer(), entry.size);
  int32_t closed = Close();
  if (result != kOk) return result;
  ++writeCursor_;
  if (count != nullptr) *count = writeCursor_;
  // Rounded down: 3 entries report 33, 66 and 100.
  if (percent != nullptr) *percent = static_cast<int32_t>(int64_t{writeCursor_} * 100 / Count());
  return closed;
}

int32_t GFilePack::WriteAll(const char* path) {
  int32_t result = BeginWrite(path);
  for (int32_t i = 0; result == kOk && i < Count(); ++i) result = WriteNextEntry(nullptr, nullptr);
  return result;
}

int32_t GFilePack::OpenPack(const char* path) {
  Reset();
  int32_t result = SetPath(path);
  return result == kOk ? ReadIndex() : result;
}

int32_t GFilePack::GetEntryById(int32_t id, GPackEntry* out) const {
  if (entries_.empty()) return kEmptyIndex;
  if (out == nullptr) return kNullPointer;
  int32_t i = FindById(id);
  if (i < 0) return kOpenFailed;
  *out = entries_[i];
  return kOk;
}

int32_t GFilePack::GetEntryByName(const char* name, GPackEntry* out) const {
  if (entries_.empty()) return kEmptyIndex;
  if (out == nullptr || name == nullptr) return kNullPointer;
  int32_t i = FindByName(name);
  if (i < 0) return kOpenFailed;
  *out = entries_[i];
  return kOk;
}

// A failed lookup arrives as -1 and becomes kOpenFailed. Other indexes must come from the Find
// methods, as the upper bound is not tested before the entry is used.
int32_t GFilePack::ReadByIndex(int32_t index, GFileMem* memory) {
  if (index < 0) return kOpenFailed;
  uint32_t size = entries_[index].size;
  memory->Allocate(size);
  if (size != 0 && memory->GetBuffer() == nullptr) return kNoMemory;
  return ReadEntry(index, memory->GetBuffer());
}

// The size is checked before the buffer is touched. tooSmall is the code for that case:
// kDestinationSmall by id, kSeekRefused by name.
int32_t GFilePack::ReadByIndexInto(int32_t index, void* buffer, uint32_t bufferSize, int32_t tooSmall) {
  if (index < 0) return kOpenFailed;
  if (bufferSize < entries_[index].size) return tooSmall;
  return ReadEntry(index, buffer);
}

int32_t GFilePack::ReadById(int32_t id, GFileMem* memory) {
  if (entries_.empty()) return kNothingLoaded;
  if (memory == nullptr) return kNullPointer;
  return ReadByIndex(FindById(id), memory);
}

int32_t GFilePack::ReadByIdInto(int32_t id, void* buffer, uint32_t bufferSize) {
  if (entries_.empty()) return kNothingLoaded;
  if (buffer == nullptr) return kNullPointer;
  return ReadByIndexInto(FindById(id), buffer, bufferSize, kDestinationSmall);
}

int32_t GFilePack::ReadByName(const char* name, GFileMem* memory) {
  if (entries_.empty()) return kNothingLoaded;
  if (memory == nullptr || name == nullptr) return kNullPointer;
  return ReadByIndex(FindByName(name), memory);
}

int32_t GFilePack::ReadByNameInto(const char* name, void* buffer, uint32_t bufferSize) {
  if (entries_.empty()) return kNothingLoaded;
  if (buffer == nullptr || name == nullptr) return kNullPointer;
  return ReadByIndexInto(FindByName(name), buffer, bufferSize, kSeekRefused);
}

int32_t GFilePackWaveCheck::OpenForNames(const char* path) {
  nameCursor_ = 0;
  return OpenPack(path);
}

const char* GFilePackWaveCheck::NextName() {
  if (nameCursor_ >= Count()) return nullptr;
  // The pointer belongs to the index and is valid only until the index is freed or reloaded.
  return NameAt(nameCursor_++);
}
