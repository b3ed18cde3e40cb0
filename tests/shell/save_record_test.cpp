#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "base/GSecret.h"
#include "platform/files.h"
#include "shell/MOSysSave.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace {

class SaveRecordTest : public ::testing::Test {
 protected:
  std::unique_ptr<MOSysSave> Make() const {
    auto save = std::make_unique<MOSysSave>();
    save->SetFolder(folder);
    return save;
  }
  testsupport::TempDir dir;
  std::string folder = platform::EnginePath(dir.Path()) + "\\";
};

void FillPattern(LiveRecord& r, uint8_t seed) {
  for (size_t i = 0; i < LiveRecord::kSize; ++i) r.Bytes()[i] = static_cast<uint8_t>(seed + i * 7);
  r.SetStackDepth(3);
  r.TerminateTexts();
}

TEST_F(SaveRecordTest, SlotNumbersAreCheckedAndASavedSlotRoundTripsByteForByte) {
  auto save = Make();
  FillPattern(save->Live(), 1);
  EXPECT_TRUE(save->SaveSlot(499));
  EXPECT_FALSE(save->SaveSlot(500));
  EXPECT_FALSE(save->SaveSlot(-1));
  EXPECT_FALSE(save->LoadSlot(500));
  EXPECT_FALSE(save->ClearSlot(500));
  EXPECT_EQ(testsupport::TempDir::Read(dir.File("orvo_save.dat")).size(), 11928020u);

  LiveRecord expected = save->Live();
  expected.SetInUse(true);
  EXPECT_EQ(0, std::memcmp(save->SlotBytes(499), expected.Bytes().data(), LiveRecord::kSize));
  EXPECT_GE(expected.Year(), 2024);

  auto other = Make();
  ASSERT_TRUE(other->LoadSlot(499));
  EXPECT_EQ(other->Live().Bytes(), expected.Bytes());
  // Saving twice into a slot keeps the second.
  save->Live().SetStatusText("second");
  ASSERT_TRUE(save->SaveSlot(499));
  ASSERT_TRUE(other->LoadSlot(499));
  EXPECT_EQ(other->Live().StatusText(), "second");
  EXPECT_TRUE(other->Live().InUse());
}

TEST_F(SaveRecordTest, ClearSlotIsInMemoryOnlyAndLoadingReReadsTheFile) {
  auto save = Make();
  save->Live().SetLocalFlag(3, 33);
  ASSERT_TRUE(save->SaveSlot(7));
  ASSERT_TRUE(save->ClearSlot(7));
  EXPECT_EQ(save->SlotBytes(7)[0], 0);
  ASSERT_TRUE(save->LoadSlot(8));  // any load re-reads the file
  EXPECT_EQ(save->SlotBytes(7)[0], 1);
  EXPECT_FALSE(save->Live().InUse()) << "slot 8 was never saved";
}

// Start-up does not read the 12 MB file: the slots come from it when first needed, so a save
// made before any screen showed the slots (an auto-save) keeps every other slot of the file.
TEST_F(SaveRecordTest, TheSlotsAreReadFromTheFileOnFirstUseAndASaveKeepsTheOthers) {
  auto earlier = Make();
  earlier->Live().SetLocalFlag(2, 22);
  ASSERT_TRUE(earlier->SaveSlot(3));

  auto saving = Make();
  saving->Live().SetLocalFlag(2, 44);
  ASSERT_TRUE(saving->SaveSlot(104));
  auto viewing = Make();
  LiveRecord kept, saved;
  std::memcpy(kept.Bytes().data(), viewing->SlotBytes(3), LiveRecord::kSize);
  std::memcpy(saved.Bytes().data(), viewing->SlotBytes(104), LiveRecord::kSize);
  EXPECT_TRUE(kept.InUse());
  EXPECT_EQ(kept.LocalFlag(2), 22);
  EXPECT_TRUE(saved.InUse());
  EXPECT_EQ(saved.LocalFlag(2), 44);
  EXPECT_EQ(viewing->SlotBytes(5)[0], 0) << "a slot never saved stays empty";

  // A file written after the slots were read is taken up only by an explicit read.
  ASSERT_TRUE(earlier->ClearSlot(3));
  ASSERT_TRUE(earlier->WriteSaveData());
  EXPECT_EQ(viewing->SlotBytes(3)[0], 1);
  ASSERT_TRUE(viewing->LoadSaveData());
  EXPECT_EQ(viewing->SlotBytes(3)[0], 0);
}

TEST_F(SaveRecordTest, AFailedWriteLeavesFileSlotsAndLiveRecordUnchanged) {
  auto save = Make();
  save->Live().SetLocalFlag(1, 1);
  ASSERT_TRUE(save->SaveSlot(0));
  std::string fileBefore = testsupport::TempDir::Read(dir.File("orvo_save.dat"));
  LiveRecord liveBefore = save->Live();
  save->Live().SetLocalFlag(1, 2);
  liveBefore.SetLocalFlag(1, 2);
  {
    testsupport::FullDisk full(1000);  // the save file is far larger
    EXPECT_FALSE(save->SaveSlot(0));
    EXPECT_FALSE(save->SaveSlot(1));
  }
  EXPECT_EQ(save->Live().Bytes(), liveBefore.Bytes());
  EXPECT_EQ(save->SlotBytes(1)[0], 0);
  LiveRecord slot0;
  std::memcpy(slot0.Bytes().data(), save->SlotBytes(0), LiveRecord::kSize);
  EXPECT_EQ(slot0.LocalFlag(1), 1);
  EXPECT_EQ(testsupport::TempDir::Read(dir.File("orvo_save.dat")), fileBefore);
}

TEST_F(SaveRecordTest, DamagedFilesAndSlotsAreRefused) {
  auto save = Make();
  save->Live().SetLocalFlag(0, 5);
  EXPECT_FALSE(save->LoadSlot(0)) << "no file yet";
  EXPECT_EQ(save->Live().LocalFlag(0), 5);

  // A slot claiming 11 return offsets is refused; unterminated texts are cut.
  std::vector<uint8_t> image(MOSysSave::kFileImageSize, 0);
  image[LiveRecord::kStackDepth] = 11;
  uint8_t* slot1 = image.data() + LiveRecord::kSize;
  slot1[LiveRecord::kStackDepth] = 10;
  std::memset(slot1 + LiveRecord::kStatusText, 'a', LiveRecord::kStatusTextSize);
  std::memset(slot1 + LiveRecord::kBackground, 'b', LiveRecord::kNameSize);
  std::vector<uint8_t> scratch(image.size() + GSecret::kHeaderSize);
  uint32_t length = 0;
  ASSERT_EQ(GSecret().Encrypt(image.data(), static_cast<uint32_t>(image.size()), scratch.data(),
                              static_cast<uint32_t>(scratch.size()), &length), 0);
  dir.Write("orvo_save.dat", std::string(scratch.begin(), scratch.end()));
  EXPECT_FALSE(save->LoadSlot(0));
  EXPECT_EQ(save->Live().LocalFlag(0), 5);
  ASSERT_TRUE(save->LoadSlot(1));
  EXPECT_EQ(save->Live().StatusText(), std::string(99, 'a'));
  EXPECT_EQ(save->Live().Background(), std::string(259, 'b'));

  // A file that is not a whole save image leaves the slots as they were.
  dir.Write("orvo_save.dat", std::string(scratch.begin(), scratch.end() - 1));
  EXPECT_FALSE(save->LoadSaveData());
  EXPECT_EQ(save->SlotBytes(1)[LiveRecord::kStackDepth], 10);
  EXPECT_FALSE(save->LoadSaveImage(image.data(), 100));
}

TEST_F(SaveRecordTest, ResetGameStartsANewGame) {
  auto save = Make();
  FillPattern(save->Live(), 9);
  int resets = 0;
  save->SetCharacterPositionReset([&] { ++resets; });
  save->ResetGame();
  const LiveRecord& r = save->Live();
  EXPECT_EQ(resets, 1);
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(r.UnreadScale(k), 1.0) << k;
    EXPECT_EQ(r.ChoiceOffered(k), 1) << k;
    EXPECT_EQ(r.WaitPoseName(k), "sPauseWait01") << k;
    EXPECT_EQ(r.WaitPoseInterval(k), 2000) << k;
    EXPECT_EQ(r.EmoteSet(k, 0), -1) << k;
    EXPECT_EQ(r.EmoteSet(k, 29), -1) << k;
  }
  EXPECT_EQ(r.LocalFlag(0), 0);
  EXPECT_EQ(r.StackDepth(), 0);
  EXPECT_EQ(r.ResumeB(), 0);
  EXPECT_EQ(r.StatusText(), "");
}

// A child saves again and again and is killed at random moments: the file on disk must
// always be a whole save image holding one of the child's saves.
TEST_F(SaveRecordTest, KillingTheProcessDuringASaveNeverDamagesTheFile) {
  {
    auto first = Make();
    first->Live().SetLocalFlag(0, 0);
    ASSERT_TRUE(first->SaveSlot(0));
  }
  auto timed = Make();
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(timed->SaveSlot(0));
  auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // Most kills fall within the first save; every tenth comes after a save has finished, so
  // that replacing an existing file is interrupted too.
  int64_t range = std::max<int64_t>(1000, saveTime.count());
  std::mt19937 random(12345);
  int32_t lastSeen = 0;
  for (int round = 0; round < 200; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      MOSysSave save;
      save.SetFolder(folder);
      for (int32_t n = 1;; ++n) {
        save.Live().SetLocalFlag(0, n);
        save.Live().SetLocalFlag(999, n);
        if (!save.SaveSlot(0)) _exit(1);  // a failed save ends the child: the status shows it
      }
    }
    if (round % 10 == 9) {
      // Wait until the child has replaced the file at least once (a save renames a new file
      // over the old one), however slow the machine is, then kill it in a later save.
      struct stat before, now;
      ASSERT_EQ(stat(dir.File("orvo_save.dat").c_str(), &before), 0);
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (stat(dir.File("orvo_save.dat").c_str(), &now) == 0 && now.st_ino == before.st_ino &&
             std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % range));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": a save failed";
    // The cipher runs front to back, so the first slot deciphers from the start of the file;
    // every twentieth round the whole file is loaded.
    LiveRecord slot;
    if (round % 20 == 19) {
      auto check = Make();
      ASSERT_TRUE(check->LoadSlot(0)) << "round " << round;
      slot = check->Live();
    } else {
      ASSERT_EQ(std::filesystem::file_size(dir.File("orvo_save.dat")), MOSysSave::kFileImageSize + GSecret::kHeaderSize)
          << "round " << round;
      std::vector<uint8_t> head(GSecret::kHeaderSize + LiveRecord::kSize);
      std::ifstream file(dir.File("orvo_save.dat"), std::ios::binary);
      ASSERT_TRUE(file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())));
      uint32_t length = 0;
      ASSERT_EQ(GSecret().Decrypt(head.data(), static_cast<uint32_t>(head.size()), slot.Bytes().data(),
                                  LiveRecord::kSize, &length), 0);
    }
    int32_t n = slot.LocalFlag(0);
    ASSERT_EQ(slot.LocalFlag(999), n) << "round " << round << ": a slot mixed from two saves";
    ASSERT_TRUE(slot.InUse()) << "round " << round;
    lastSeen = std::max(lastSeen, n);
  }
  EXPECT_GT(lastSeen, 0) << "no save finished before a kill; the test saw only the first file";
}

}  // namespace
