/*
 * Builds real files in temporary folders, hands their engine paths to HostPath and compares the
 * result with the path on disk. EnginePath turns a host folder into the root that the tests extend
 * with backslashes. Drive roots outlive a single call, so the test that sets one clears it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

using testsupport::Sjis;
using testsupport::TempDir;

TEST(HostPath, FindsExistingComponentsWithoutRegardToCase) {
  TempDir dir;
  dir.Write("CG/Bg01.png", "x");
  dir.Write("voice/orvo_wave.pck", "y");
  std::string root = platform::EnginePath(dir.Path());
  struct Case { std::string engine, host; };
  const Case cases[] = {
      {root + "\\cg\\bg01.PNG", dir.Path() + "/CG/Bg01.png"},
      {root + "\\\\CG\\\\BG01.png", dir.Path() + "/CG/Bg01.png"},   // doubled separators
      {root + "\\VOICE\\new.csv", dir.Path() + "/voice/new.csv"},    // a new file keeps its name
      {root + "\\cg\\", dir.Path() + "/CG"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.host, platform::HostPath(c.engine)) << c.engine;
}

TEST(HostPath, ConvertsNamesFromCp932AndKeepsTrailBytesInsideNames) {
  TempDir dir;
  // The second byte of "ソ" is 0x5C, the separator's value: it must stay in the name.
  std::string utf8Name = "ソフト表示.txt";
  dir.Write(utf8Name, "z");
  std::string engine = platform::EnginePath(dir.Path()) + "\\" + Sjis(utf8Name);
  EXPECT_EQ(dir.Path() + "/" + utf8Name, platform::HostPath(engine));
  EXPECT_EQ(Sjis(utf8Name), platform::Cp932FromUtf8(utf8Name));
  EXPECT_EQ(utf8Name, platform::Utf8FromCp932(Sjis(utf8Name)));
}

TEST(HostPath, RelativePathsAndDriveLetters) {
  // Nothing of this path exists, so its names pass through and only the separator changes.
  EXPECT_EQ("no-such-folder/pSaveThumb001.png", platform::HostPath("no-such-folder\\pSaveThumb001.png"));
  TempDir disc;
  disc.Write("setup/BGM/01.eog", "m");
  platform::SetDriveRoot('q', disc.Path());
  // Neither letter nor folders need the right case: Q finds the root set for q, SETUP finds setup,
  // bgm finds BGM.
  EXPECT_EQ(disc.Path() + "/setup/BGM/01.eog", platform::HostPath("Q:\\SETUP\\bgm\\01.eog"));
  platform::ClearDriveRoots();
  // With no root set, the letter is dropped and the rest starts at the host's own root.
  EXPECT_EQ("/setup/bgm/01.eog", platform::HostPath("Q:\\setup\\bgm\\01.eog"));
}

TEST(Conversion, BytesThatDoNotConvertAreKept) {
  std::string broken = "a\x81";  // a lead byte with nothing after it
  EXPECT_EQ(broken, platform::Utf8FromCp932(broken));
  EXPECT_EQ("", platform::Utf8FromCp932(""));
}
