// The compiled image checks and LoadScript with its developer modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/GFileMem.h"
#include "base/GSecret.h"
#include "platform/files.h"
#include "script/MOSceMain.h"
#include "script/ScriptImage.h"
#include "script/compile_support.h"
#include "script/generated_scenario.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

using scripttest::CompileUtf8;

// Overwrites four bytes with the value, lowest byte first, as the image stores its offsets. The
// use of at() makes a wrong position throw instead of writing outside the vector.
void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Goto L (slot at 9), Label L at 13, a text operand at 20.
std::vector<uint8_t> ValidImage() {
  // The damage table below relies on the exact offsets of this script, so changing a line here
  // means working its numbers out again.
  auto c = CompileUtf8("Goto L\r\nLabel L\r\nSS hello");
  EXPECT_TRUE(c.ok);
  return c.image;
}

// A label's offset is that of its record: the 8-byte header plus the 5-byte Goto gives 13. A text
// index past the last one gives an empty string and not an error.
TEST(ScriptImage, AcceptsWhatTheCompilerWrites) {
  script::ScriptImage image;
  ASSERT_TRUE(image.Load(ValidImage()));
  ASSERT_EQ(image.Labels().size(), 1u);
  EXPECT_EQ(image.Labels()[0].name, "L");
  EXPECT_EQ(image.Labels()[0].offset, 13u);
  EXPECT_EQ(image.Text(0), "hello");
  EXPECT_EQ(image.Text(1), "");
}

// Every row breaks one thing in an otherwise valid image, so a refusal can be traced to a single
// check.
TEST(ScriptImage, RefusesDamagedImages) {
  struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  // i[0] is the low byte of the label table's offset and serves as the whole offset because this
  // image is shorter than 256 bytes. From there, i[0] + 2 steps over the name "L" and its zero to
  // the label's offset field, and i[0] - 1 is the last code byte, the end record. Offsets 9 and 10
  // fall inside the Goto that fills bytes 8 to 12.
  const Damage damages[] = {
      {"too short for the header", [](auto& i) { i.resize(7); }},
      {"label table past the image", [](auto& i) { PutU32(i, 0, 100000); }},
      {"text table inside the header", [](auto& i) { PutU32(i, 4, 3); }},
      {"text table without its terminator", [](auto& i) { i.pop_back(); }},
      {"label offset outside the code", [](auto& i) { PutU32(i, i[0] + 2, 5000); }},
      {"label offset inside a record", [](auto& i) { PutU32(i, i[0] + 2, 10); }},
      {"jump slot outside the code", [](auto& i) { PutU32(i, 9, 0x7FFFFFFF); }},
      {"jump slot inside a record", [](auto& i) { PutU32(i, 9, 9); }},
      {"text index past the table", [](auto& i) { PutU32(i, 17, 5); }},
      {"record running into the tables", [](auto& i) { i[i[0] - 1] = 75; }},
      {"code without its end record", [](auto& i) { i[i[0] - 1] = 203; }},
      {"image over the size limit", [](auto& i) { i.resize(script::ScriptImage::kMaxImageSize + 1, 0); }},
  };
  for (const Damage& d : damages) {
    // The image is built again for each row, as the damage is done in place.
    std::vector<uint8_t> bytes = ValidImage();
    d.apply(bytes);
    script::ScriptImage image;
    EXPECT_FALSE(image.Load(bytes)) << d.name;
    // A refused image must leave no bytes behind that a caller could go on to run.
    EXPECT_TRUE(image.Bytes().empty()) << d.name;
  }
}

// A label name that runs to the very end of the image, exactly as long as a name may be
// (the case tests/fuzz/seeds/fuzz_script_load/label_name_at_the_end.bin holds): refused,
// without a byte read past the image. The same name with its terminator loads.
TEST(ScriptImage, LabelNameAtTheEndOfTheImage) {
  // Both table offsets point at 8, right after the header, so there is no code and the label table
  // starts with a run of 'A' that reaches the last byte with no zero to end it.
  std::vector<uint8_t> bytes(8 + script::ScriptImage::kMaxLabelName, 'A');
  PutU32(bytes, 0, 8);
  PutU32(bytes, 4, 8);
  script::ScriptImage image;
  EXPECT_FALSE(image.Load(bytes));

  auto longest = CompileUtf8("Label " + std::string(script::ScriptImage::kMaxLabelName, 'L') + "\r\nKeyWait");
  ASSERT_TRUE(longest.ok);
  // The same object is loaded again after its refusal, which also shows that a failed Load does
  // not block a later one.
  ASSERT_TRUE(image.Load(longest.image));
  ASSERT_EQ(image.Labels().size(), 1u);
  EXPECT_EQ(image.Labels()[0].name.size(), script::ScriptImage::kMaxLabelName);
}

// Gives each test its own temporary game folder and a main object pointed at it, so files written
// by one test cannot be found by another. Tests steer LoadScript through the files they put there
// and judge it by the files it leaves.
class LoadScriptTest : public ::testing::Test {
 protected:
  // The folder is handed over with its closing backslash.
  void SetUp() override { main_.SetGameFolder(platform::EnginePath(dir_.Path()) + "\\"); }
  // Sources are stored in the Japanese code page that the scripts use, not in the UTF-8 of this
  // file.
  void WriteSource(const std::string& utf8) { dir_.Write("orvo_sce.txt", testsupport::Sjis(utf8)); }
  // An empty file counts as absent here, since the check is for content and not for a directory
  // entry.
  bool Exists(const std::string& name) { return !testsupport::TempDir::Read(dir_.File(name)).empty(); }

  testsupport::TempDir dir_;
  MOSceMain main_;
};

// Position 8 is the first record after the header, so a loaded script is ready to run from its
// start. The one text is the message; the label's name is not counted among the texts.
TEST_F(LoadScriptTest, Mode3CompilesAndLoads) {
  WriteSource("Label Start\r\n「はい」\r\nGoto Start");
  ASSERT_TRUE(main_.LoadScript("orvo_sce", 3));
  EXPECT_EQ(main_.Position(), 8);
  EXPECT_EQ(main_.Image().TextCount(), 1u);
  EXPECT_FALSE(main_.DebugDisplay());
  EXPECT_FALSE(Exists("compile.log"));
  // the stored file is enciphered: tag 00 00 00 01, then 20 bytes more than the image
  std::string stored = testsupport::TempDir::Read(dir_.File("orvo_sce.dat"));
  ASSERT_GE(stored.size(), 20u);
  // The length is given explicitly because the tag begins with zero bytes, which would otherwise
  // end the string at once.
  EXPECT_EQ(stored.substr(0, 4), std::string("\0\0\0\1", 4));
  EXPECT_EQ(stored.size(), main_.Image().Bytes().size() + 20);
}

// Here false does not mean failure: mode 2 writes its output and then tells the caller not to
// start the game. The two files tell it apart from a compile that went wrong, which leaves no dat.
TEST_F(LoadScriptTest, Mode2CompilesAndEnds) {
  WriteSource("KeyWait");
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 2));
  EXPECT_TRUE(Exists("orvo_sce.dat"));
  EXPECT_TRUE(Exists("modebug.bin"));
}

TEST_F(LoadScriptTest, FailedCompileWritesTheLogAndNoDat) {
  WriteSource("KeyWait\r\nif f1 = 1");
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 3));
  EXPECT_FALSE(Exists("orvo_sce.dat"));
  std::string log = scripttest::Utf8(testsupport::TempDir::Read(dir_.File("compile.log")));
  EXPECT_EQ(log,
            "\r\n*** スクリプトコンパイル\u3000エラー記録 開始 ***\r\n\r\n\r\n"
            "「endif」が存在しないため、「if」の終了が判別できません。(Line:2)\r\n"
            "\r\n\r\n*** スクリプトコンパイル\u3000エラー記録 終了 ***\r\n");
}

// 200,000 lines hold more labels (7,700), texts (125,000) and image bytes (7 MB) than the
// 6,000 labels, 70,000 texts and 1,000,000 bytes an image was once held to.
TEST_F(LoadScriptTest, AScenarioOfAFullGamesSizeCompilesAndLoads) {
  // Level 0 keeps the resource checks out of the way, so the log holds nothing but what the
  // scenario itself causes.
  WriteSource("CompileLevel 0\r\n" + scripttest::GeneratedScenario(200000));  // no picture folder here
  ASSERT_TRUE(main_.LoadScript("orvo_sce", 3));
  EXPECT_GT(main_.Image().Labels().size(), 6000u);
  EXPECT_GT(main_.Image().TextCount(), 70000u);
  EXPECT_GT(main_.Image().Bytes().size(), 1000000u);
  EXPECT_EQ(scripttest::Utf8(std::string(main_.Image().Text(4))), "「これは生成した台詞です。番号0」");
  ASSERT_EQ(main_.CompileLogLines().size(), 1u);  // the last block's jump has no label
  // Finding the text at position 0 is a test for the start of the line; the label's number after
  // it depends on the generator and is left open.
  EXPECT_EQ(scripttest::Utf8(main_.CompileLogLines()[0]).rfind("飛び先ラベル「L", 0), 0u);
}

// Mode 0 takes the stored image as it is and does not compare it with the source, so the changed
// text stays unseen until a compiling mode is run.
TEST_F(LoadScriptTest, Mode0RunsTheOldDatBesideANewerSource) {
  WriteSource("「古い」");
  ASSERT_TRUE(main_.LoadScript("orvo_sce", 3));
  WriteSource("「新しい」\r\n「もう一つ」");
  // A second object makes sure the old text comes from the file and is not left over in memory
  // from the first load.
  MOSceMain fresh;
  fresh.SetGameFolder(platform::EnginePath(dir_.Path()) + "\\");
  ASSERT_TRUE(fresh.LoadScript("orvo_sce", 0));
  EXPECT_EQ(scripttest::Utf8(std::string(fresh.Image().Text(0))), "「古い」");
  EXPECT_EQ(fresh.Image().TextCount(), 1u);
}

TEST_F(LoadScriptTest, UnreadableDatFails) {
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 0));  // no file at all
  dir_.Write("orvo_sce.dat", std::string("\1\0\0\0", 4) + std::string(40, 'x'));  // wrong cipher tag
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 0));
  dir_.Write("orvo_sce.dat", std::string("\0\0\0\1", 4) + std::string(10, 'x'));  // deciphers to garbage
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 0));
  // one byte larger than the cipher's header and the largest image: refused unread
  dir_.Write("orvo_sce.dat", std::string("\0\0\0\1", 4));
  // Growing the file this way reaches the size without building the content in memory.
  std::filesystem::resize_file(dir_.File("orvo_sce.dat"), script::ScriptImage::kMaxImageSize + GSecret::kHeaderSize + 1);
  EXPECT_FALSE(main_.LoadScript("orvo_sce", 0));
}

TEST_F(LoadScriptTest, DeveloperModeKeepsLineRecordsAndNumberedLines) {
  WriteSource("KeyWait\r\n\r\nFlagSet f1 2\r\n");
  // Mode 3 comes first so that the compiled files are already in the folder when mode 5 loads.
  ASSERT_TRUE(main_.LoadScript("orvo_sce", 3));
  ASSERT_TRUE(main_.LoadScript("orvo_sce", 5));
  EXPECT_TRUE(main_.DebugDisplay());
  ASSERT_EQ(main_.LineRecords().size(), 5u);
  EXPECT_EQ(main_.LineRecords()[1].line, 3);
  EXPECT_EQ(main_.LineRecords()[1].at, 9);
  std::vector<std::string> expected = {"1 KeyWait", "2 ", "3 FlagSet f1 2"};
  EXPECT_EQ(main_.NumberedLines(), expected);
}

}  // namespace
