/*
 * Checks that a disc search by volume label returns the drive letter and mount point of the lowest
 * matching drive, or letter 0 and an empty mount point.
 */
#include <gtest/gtest.h>

#include "shell/InstallDisc.h"

namespace {

TEST(InstallDisc, FirstMatchingLabelInLetterOrder) {
  using Discs = std::vector<platform::OpticalDisc>;
  struct Case {
    const char* what;
    Discs discs;
    char letter;
    const char* mountPoint;
  };
  // The letter is 'd' plus the device number: sr1 gives 'e' and sr2 'f', while sr23 would land one
  // past 'z' and is passed over.
  const Case cases[] = {
      {"only the second drive carries the label", {{"/dev/sr0", "/m/a", "MUSIC"}, {"/dev/sr1", "/m/b", "KV9T"}}, 'e', "/m/b"},
      {"label compared without case", {{"/dev/sr2", "/m/c", "kv9t"}}, 'f', "/m/c"},
      {"two matches: the lower letter", {{"/dev/sr3", "/m/d", "KV9T"}, {"/dev/sr1", "/m/b", "KV9T"}}, 'e', "/m/b"},
      {"no match", {{"/dev/sr0", "/m/a", "KV9"}}, 0, ""},
      {"device numbers beyond z or malformed", {{"/dev/sr23", "/m/x", "KV9T"}, {"/dev/srx", "/m/y", "KV9T"}}, 0, ""},
      {"no discs", {}, 0, ""},
  };
  for (const Case& c : cases) {
    InstallDiscDrive drive = FindDiscWithLabel(c.discs, "KV9T");
    EXPECT_EQ(drive.letter, c.letter) << c.what;
    EXPECT_EQ(drive.mountPoint, c.mountPoint) << c.what;
  }
}

}  // namespace
