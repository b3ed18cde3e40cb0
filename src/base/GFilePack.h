#pragma once
// Pack archives: one file holding many named entries. Layout (little-endian):
//   u32 N; N records of {i32 id, u32 offset, u32 size}; N zero-terminated names;
//   the contents in entry order, nothing between them.
// Names are at most 263 bytes and compare without regard to case; the first match wins.
// Reading: OpenPack, then lookups and reads, each opening the file for one range.
// Building: BeginBuild, AddFile/AddMemory, then WriteAll (or BeginWrite + WriteNextEntry).
// A pack read from disk is untrusted: the index must fit the file before anything is
// allocated, and every entry must lie inside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/GFileCuter.h"
#include "base/GFileMem.h"

struct GPackEntry {
  int32_t id = 0;
  uint32_t offset = 0;  // relative to the header end while building, absolute otherwise
  uint32_t size = 0;
};

class GFilePack : public GFileCuter {
 public:
  static constexpr uint32_t kMaxNameLength = 263;
  // Bytes of one entry record in the index.
  static constexpr uint32_t kRecordSize = 12;

  ~GFilePack() override;

  virtual int32_t FreeIndex();
  virtual int32_t ReserveIndex(uint32_t n);
  virtual int32_t GrowIndex(uint32_t extra);
  virtual int32_t WriteIndex();
  virtual int32_t ReadIndex();
  virtual int32_t CheckRoom();
  virtual int32_t AddEntry(const char* name, int32_t id, uint32_t size);
  virtual int32_t ReadEntry(int32_t index, void* destination);
  virtual int32_t FindByName(const char* name) const;
  virtual int32_t FindById(int32_t id) const;
  virtual int32_t Reset();
  virtual int32_t BeginBuild(uint32_t capacity);
  virtual int32_t AddMemory(const char* name, const GFileMem& memory, int32_t id = 0);
  // The entry name is the part after the last backslash (the whole path without one).
  virtual int32_t AddFile(const char* path, int32_t id = 0);
  virtual int32_t BeginWrite(const char* path);
  // Appends the next entry's contents; count = entries written, percent = count * 100 / N.
  virtual int32_t WriteNextEntry(int32_t* count, int32_t* percent);
  virtual int32_t WriteAll(const char* path);
  virtual int32_t OpenPack(const char* path);
  virtual int32_t GetEntryById(int32_t id, GPackEntry* out) const;
  virtual int32_t GetEntryByName(const char* name, GPackEntry* out) const;
  virtual int32_t ReadById(int32_t id, GFileMem* memory);
  virtual int32_t ReadByIdInto(int32_t id, void* buffer, uint32_t bufferSize);
  virtual int32_t ReadByName(const char* name, GFileMem* memory);
  virtual int32_t ReadByNameInto(const char* name, void* buffer, uint32_t bufferSize);

  int32_t State() const { return state_; }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  int32_t IndexCapacity() const { return capacity_; }
  // Name and record of entry i (0 <= i < Count()).
  const char* NameAt(int32_t i) const { return names_[i].c_str(); }
  // Every entry name, in entry order.
  const std::vector<std::string>& Names() const { return names_; }
  const GPackEntry& EntryAt(int32_t i) const { return entries_[i]; }

 private:
  struct Source {
    std::unique_ptr<GFileMem> memory;  // entry contents held in memory, or
    std::string path;                  // the file they come from
  };
  int32_t ReadByIndexInto(int32_t index, void* buffer, uint32_t bufferSize, int32_t tooSmall);
  int32_t ReadByIndex(int32_t index, GFileMem* memory);

  enum { kIdle = 0, kBuilding = 1, kWriting = 2 };
  int32_t state_ = kIdle;
  int32_t capacity_ = 0;
  int32_t writeCursor_ = 0;
  std::vector<Source> sources_;
  std::vector<std::string> names_;
  std::vector<GPackEntry> entries_;
};

// A pack with a walk over its entry names (the compiler's voice list).
class GFilePackWaveCheck : public GFilePack {
 public:
  int32_t OpenForNames(const char* path);
  // The name at the cursor, advancing it; null after the last entry.
  const char* NextName();

 private:
  int32_t nameCursor_ = 0;
};
