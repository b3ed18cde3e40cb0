#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "platform/files.h"
#include "shell/MOSysMain.h"
#include "support/temp_dir.h"

namespace {

// A pack of three motion files, the second one empty.
std::string WritePack(const testsupport::TempDir& dir) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"chara_a.psb", "AAAA"}, {"empty.psb", ""}, {"chara_b.psb", "BBBBBBB"}};
  GFilePack pack;
  EXPECT_EQ(pack.BeginBuild(static_cast<uint32_t>(entries.size())), 0);
  for (const auto& [name, bytes] : entries) {
    GFileMem contents;
    contents.Allocate(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), contents.GetBuffer());
    EXPECT_EQ(pack.AddMemory(name.c_str(), contents), 0);
  }
  std::string path = platform::EnginePath(dir.File("psbpack.dat"));
  EXPECT_EQ(pack.WriteAll(path.c_str()), 0);
  return path;
}

// The picture pack opened once: entries are found without regard to letter case and read
// whole; an empty or absent entry is no entry.
TEST(PicturePack, EntriesAreReadFromThePackOpenedAtStartUp) {
  testsupport::TempDir dir;
  MOSysMain sys;
  sys.OpenPicturePack(WritePack(dir));
  EXPECT_EQ(sys.GetPictureNames(), (std::vector<std::string>{"chara_a.psb", "empty.psb", "chara_b.psb"}));
  EXPECT_EQ(sys.GetPictureCount(), 3);
  struct Case {
    const char* name;
    bool found;
    std::string bytes;
  };
  const Case cases[] = {
      {"chara_a.psb", true, "AAAA"},   {"CHARA_B.PSB", true, "BBBBBBB"}, {"empty.psb", false, ""},
      {"missing.psb", false, ""},      {"chara_a", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sys.HasPictureEntry(c.name), c.found);
    GFileMem memory;
    ASSERT_EQ(sys.ReadPictureEntry(c.name, &memory), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.GetBuffer()), static_cast<size_t>(memory.GetMemSize())),
                c.bytes);
    }
  }
}

// Without a pack (or when the pack has gone since start-up) nothing is found or read.
TEST(PicturePack, AMissingOrVanishedPackHasNoEntries) {
  testsupport::TempDir dir;
  MOSysMain missing;
  missing.OpenPicturePack(platform::EnginePath(dir.File("none.dat")));
  EXPECT_EQ(missing.GetPictureCount(), 0);
  EXPECT_FALSE(missing.HasPictureEntry("chara_a.psb"));
  GFileMem memory;
  EXPECT_FALSE(missing.ReadPictureEntry("chara_a.psb", &memory));

  MOSysMain vanished;
  std::string path = WritePack(dir);
  vanished.OpenPicturePack(path);
  std::remove(platform::HostPath(path).c_str());
  EXPECT_TRUE(vanished.HasPictureEntry("chara_a.psb")) << "the index was read at start-up";
  EXPECT_FALSE(vanished.ReadPictureEntry("chara_a.psb", &memory));
}

}  // namespace
