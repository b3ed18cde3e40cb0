#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/host.h"
#include "support/temp_dir.h"

namespace {

TEST(PeriodicTimer, TicksUntilKilledAndNotAfter) {
  std::atomic<int> ticks{0};
  uint32_t id = platform::timeSetEvent(5, [&ticks] { ++ticks; });
  ASSERT_NE(id, 0u);
  while (ticks.load() < 3) platform::Sleep(1);
  platform::timeKillEvent(id);
  int atKill = ticks.load();
  platform::Sleep(30);
  EXPECT_EQ(ticks.load(), atKill) << "callback ran after timeKillEvent returned";
  platform::timeKillEvent(id);  // a second kill is harmless
}

TEST(InstanceLock, SecondHolderOfTheSameFolderIsRefused) {
  testsupport::TempDir first, second;
  EXPECT_TRUE(platform::AcquireInstanceLock(first.Path()));
  EXPECT_FALSE(platform::AcquireInstanceLock(first.Path()));
  EXPECT_TRUE(platform::AcquireInstanceLock(second.Path() + "/"));
}

// Whatever another user plants in the game folder (a read-only lock file of the old name, a
// link to a file elsewhere), the folder still locks, and nothing is written in or outside it.
TEST(InstanceLock, PlantedFilesNeitherDefeatTheLockNorAreWritten) {
  testsupport::TempDir readOnly, linked, outside;
  std::string planted = readOnly.Write(".miravell.lock", "");
  std::filesystem::permissions(planted, std::filesystem::perms::owner_read);
  std::filesystem::create_symlink(outside.File("created"), linked.File(".miravell.lock"));
  for (const testsupport::TempDir* game : {&readOnly, &linked}) {
    EXPECT_TRUE(platform::AcquireInstanceLock(game->Path()));
    EXPECT_FALSE(platform::AcquireInstanceLock(game->Path())) << game->Path();
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
  EXPECT_EQ(std::filesystem::file_size(planted), 0u);
}

TEST(ExecutableFolder, EndsWithSeparatorAndHoldsTheProgram) {
  std::string folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "test_platform_host"));
}

TEST(OpticalDiscs, OnlyOpticalMountsWithLabelsFromLinksOrMountPoint) {
  testsupport::TempDir dir;
  dir.Write("mounts",
            "/dev/sda1 / ext4 rw 0 0\n"
            "/dev/sr1 /media/user/OTHER\\040DISC iso9660 ro 0 0\n"
            "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"
            "garbage\n");
  std::filesystem::create_directories(dir.File("by-label"));
  std::filesystem::create_symlink("/dev/sr0", dir.File("by-label/KV9T"));
  auto discs = platform::MountedOpticalDiscs(dir.File("mounts"), dir.File("by-label"));
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_EQ(discs[0].device, "/dev/sr0");
  EXPECT_EQ(discs[0].mountPoint, "/mnt/cd");
  EXPECT_EQ(discs[0].label, "KV9T");
  EXPECT_EQ(discs[1].mountPoint, "/media/user/OTHER DISC");
  EXPECT_EQ(discs[1].label, "OTHER DISC");
}

}  // namespace

// The restart for large pages: only where the system gives them on request, once, keeping
// what the player set and never overriding the player's own choice.
TEST(LargePageHeap, RestartsOnlyWhenPagesComeOnRequestAndTheTunableIsUnset) {
  struct Case {
    const char* mode;
    const char* tunables;
    const char* expected;
  };
  const Case cases[] = {
      {"always [madvise] never\n", nullptr, "glibc.malloc.hugetlb=1"},
      {"always [madvise] never\n", "", "glibc.malloc.hugetlb=1"},
      {"always [madvise] never\n", "glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      {"always [madvise] never\n", "glibc.malloc.hugetlb=1", ""},  // already restarted
      {"always [madvise] never\n", "glibc.malloc.hugetlb=0", ""},  // the player's choice
      {"[always] madvise never\n", nullptr, ""},
      {"always madvise [never]\n", nullptr, ""},
      {"", nullptr, ""},  // no such file
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::LargePageTunables(c.mode, c.tunables), c.expected)
        << c.mode << " / " << (c.tunables ? c.tunables : "unset");
}
