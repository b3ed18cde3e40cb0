/*
 * Builds packs, reads them back, and feeds the reader indexes that do not hold together. A pack is
 * a little-endian entry count, one 12-byte record per entry, the zero-terminated names and then
 * the data. Building follows a fixed order: BeginBuild, the entries, then either WriteAll or
 * BeginWrite with repeated WriteNextEntry calls. The helpers here assemble the same layout by
 * hand, so the expected bytes do not depend on the code under test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "base/GFilePack.h"
#include "base/GResult.h"
#include "platform/files.h"
#include "support/temp_dir.h"

using namespace gresult;
using testsupport::TempDir;

namespace {

std::string E(const std::string& host) { return platform::EnginePath(host); }

// Shifting puts the low byte first whatever the host's own byte order: 33 becomes 21 00 00 00 in
// hex.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// The offset counts from the start of the pack, not from the start of the data.
std::string Record(int32_t id, uint32_t offset, uint32_t size) {
  return U32(static_cast<uint32_t>(id)) + U32(offset) + U32(size);
}

}  // namespace

TEST(GFilePack, BuildsTheDocumentedLayoutAndReadsItBack) {
  TempDir dir;
  std::string a = dir.Write("a", std::string(10, 'A'));
  dir.Write("bc", std::string(20, 'B'));
  GFilePack pack;
  ASSERT_EQ(kOk, pack.BeginBuild(1));  // the index grows by itself
  ASSERT_EQ(kOk, pack.AddFile(E(a).c_str()));
  ASSERT_EQ(kOk, pack.AddFile(E(dir.File("bc")).c_str(), 7));
  std::string out = E(dir.File("out.pck"));
  ASSERT_EQ(kOk, pack.WriteAll(out.c_str()));

  std::string bytes = TempDir::Read(dir.File("out.pck"));
  // 4 for the count, 2 * 12 for the records and 5 for the names put the data at 33. The second
  // entry follows at 33 + 10 = 43, and its 20 bytes end the pack at 63.
  ASSERT_EQ(63u, bytes.size());
  EXPECT_EQ(U32(2) + Record(0, 33, 10) + Record(7, 43, 20) + std::string("a\0bc\0", 5) +
                std::string(10, 'A') + std::string(20, 'B'),
            bytes);

  GFilePack reader;
  ASSERT_EQ(kOk, reader.OpenPack(out.c_str()));
  EXPECT_EQ(2, reader.Count());
  GPackEntry entry;
  EXPECT_EQ(kOk, reader.GetEntryByName("BC", &entry));  // any letter case
  EXPECT_EQ(7, entry.id);
  EXPECT_EQ(43u, entry.offset);
  EXPECT_EQ(kOpenFailed, reader.GetEntryByName("zz", &entry));
  EXPECT_EQ(kOk, reader.GetEntryById(0, &entry));
  EXPECT_EQ(33u, entry.offset);

  GFileMem mem;
  EXPECT_EQ(kOk, reader.ReadByName("a", &mem));
  EXPECT_EQ(std::string(10, 'A'), std::string(reinterpret_cast<char*>(mem.GetBuffer()), 10));
  char small[10];
  // The same shortage, 10 bytes of room for a 20-byte entry, has two codes: kDestinationSmall by
  // id and kSeekRefused by name. Code that checks for one must not expect it from the other call.
  EXPECT_EQ(kDestinationSmall, reader.ReadByIdInto(7, small, sizeof small));
  EXPECT_EQ(kSeekRefused, reader.ReadByNameInto("bc", small, sizeof small));
  char exact[20];
  // A destination of exactly the entry's size is enough, as no terminator is added.
  EXPECT_EQ(kOk, reader.ReadByNameInto("bc", exact, sizeof exact));
  EXPECT_EQ(std::string(20, 'B'), std::string(exact, 20));
}

TEST(GFilePack, WritingReportsProgressAndSourcesMayBeMemory) {
  TempDir dir;
  GFilePack pack;
  pack.BeginBuild(3);
  GFileMem mem;
  mem.Allocate(3);
  mem.WriteMem("xyz", 3, nullptr);
  // Equal names are accepted while building and are stored as separate entries.
  for (const char* name : {"one", "two", "one"}) EXPECT_EQ(kOk, pack.AddMemory(name, mem));
  EXPECT_EQ(kNotBuilding, pack.WriteNextEntry(nullptr, nullptr));
  ASSERT_EQ(kOk, pack.BeginWrite(E(dir.File("m.pck")).c_str()));
  // BeginWrite closes the entry list, so whatever belongs in the pack has to be added before it.
  EXPECT_EQ(kNotBuilding, pack.AddMemory("late", mem));
  std::vector<int32_t> percents;
  int32_t count = 0, percent = 0;
  while (pack.WriteNextEntry(&count, &percent) == kOk) percents.push_back(percent);
  // The share is rounded down: 1 of 3 gives 33 and 2 of 3 gives 66. The entries have equal sizes,
  // so this does not show whether entries or bytes are counted.
  EXPECT_EQ((std::vector<int32_t>{33, 66, 100}), percents);
  EXPECT_EQ(kAllWritten, pack.WriteNextEntry(&count, &percent));

  GFilePackWaveCheck names;
  // The writer object still exists, so the finished pack must be open to readers without a
  // separate closing call.
  ASSERT_EQ(kOk, names.OpenForNames(E(dir.File("m.pck")).c_str()));
  EXPECT_STREQ("one", names.NextName());
  EXPECT_STREQ("two", names.NextName());
  EXPECT_STREQ("one", names.NextName());
  EXPECT_EQ(nullptr, names.NextName());
  EXPECT_EQ(0, names.FindByName("ONE"));  // the first of two equal names
}

TEST(GFilePack, BuildingRules) {
  GFilePack pack;
  GFileMem mem;
  EXPECT_EQ(kNotBuilding, pack.AddMemory("x", mem));
  EXPECT_EQ(kZeroCount, pack.BeginBuild(0));
  pack.BeginBuild(2);
  // An empty build is refused with kIndexFull, the code to expect here despite its name.
  EXPECT_EQ(kIndexFull, pack.BeginWrite("never.pck"));  // no entries
  // 263 characters is the longest name, so it takes 264 bytes with its terminator. OpenPack holds
  // stored names to the same limit.
  EXPECT_EQ(kOutOfRange, pack.AddMemory(std::string(264, 'n').c_str(), mem));
  EXPECT_EQ(kOk, pack.AddMemory(std::string(263, 'n').c_str(), mem));
  EXPECT_EQ(kOpenFailed, pack.AddFile("no\\such\\missing.bin"));

  // A path without a backslash names the entry with the whole path.
  TempDir dir;
  dir.Write("plain", "12345");
  // With a null buffer getcwd allocates the string itself, hence the free below.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(0, chdir(dir.Path().c_str()));
  GFilePack whole;
  whole.BeginBuild(1);
  // The working directory belongs to the whole process, and a failing ASSERT leaves the test at
  // once. The result is therefore kept and checked after the old directory is back.
  int32_t added = whole.AddFile("plain");
  EXPECT_EQ(0, chdir(previous));
  free(previous);
  ASSERT_EQ(kOk, added);
  EXPECT_STREQ("plain", whole.NameAt(0));
  EXPECT_EQ(5u, whole.EntryAt(0).size);
}

TEST(GFilePack, EmptyPackOpensWithNoEntries) {
  TempDir dir;
  // A count of zero with nothing after it is a complete pack.
  dir.Write("empty.pck", U32(0));
  GFilePack pack;
  EXPECT_EQ(kOk, pack.OpenPack(E(dir.File("empty.pck")).c_str()));
  EXPECT_EQ(0, pack.Count());
  GPackEntry entry;
  GFileMem mem;
  char buffer[4];
  EXPECT_EQ(kEmptyIndex, pack.GetEntryByName("a", &entry));
  EXPECT_EQ(kEmptyIndex, pack.GetEntryById(0, &entry));
  // Lookups in an empty pack give kEmptyIndex, but reads give kNothingLoaded.
  EXPECT_EQ(kNothingLoaded, pack.ReadByName("a", &mem));
  EXPECT_EQ(kNothingLoaded, pack.ReadByIdInto(0, buffer, 4));
  EXPECT_EQ(kOpenFailed, pack.OpenPack(E(dir.File("missing.pck")).c_str()));
}

TEST(GFilePack, DamagedIndexesAreRefusedWithoutACrash) {
  std::string name300(300, 'n');
  struct Case { const char* what; std::string bytes; };
  // Each row breaks one rule. Three records would need 4 + 3 * 12 = 40 bytes where 16 exist; an
  // entry of 5 bytes at 18 ends at 23 in a 21-byte file. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32
  // bits, which looks in range unless the sum is checked for overflow.
  const Case cases[] = {
      {"count 0xFFFFFFFF", U32(0xFFFFFFFF) + Record(0, 0, 0)},
      {"count larger than the records", U32(3) + Record(0, 20, 1)},
      {"entry past the end", U32(1) + Record(0, 18, 5) + std::string("a\0xyz", 5)},
      {"offset + size wraps", U32(1) + Record(0, 0xFFFFFFF0, 0x20) + std::string("a\0", 2)},
      {"name without terminator", U32(1) + Record(0, 16, 0) + "abc"},
      {"name over 263 bytes", U32(1) + Record(0, 0, 0) + name300 + std::string(1, '\0')},
      {"shorter than a count", "\x01\x00"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("bad.pck", c.bytes);
    GFilePack pack;
    EXPECT_EQ(kOutOfRange, pack.OpenPack(E(dir.File("bad.pck")).c_str())) << c.what;
    // A refused index must leave no entries behind, so later lookups behave as on an empty pack.
    EXPECT_EQ(0, pack.Count()) << c.what;
    GPackEntry entry;
    EXPECT_EQ(kEmptyIndex, pack.GetEntryByName("a", &entry)) << c.what;
  }
}

TEST(GFilePack, APackCutShortAfterItsIndexWasReadFailsTheRead) {
  TempDir dir;
  std::string path = dir.Write("p.pck", U32(1) + Record(0, 18, 4) + std::string("a\0wxyz", 6));
  GFilePack pack;
  ASSERT_EQ(kOk, pack.OpenPack(E(path).c_str()));
  // The file shrinks from 22 to 20 bytes while the loaded index still promises 4 bytes at 18. The
  // shortage must surface when the data is read, as kIoFailed and not as a short success.
  dir.Write("p.pck", U32(1) + Record(0, 18, 4) + std::string("a\0wx", 4));
  GFileMem mem;
  EXPECT_EQ(kIoFailed, pack.ReadByName("a", &mem));
}
