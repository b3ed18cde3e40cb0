/*
 * Checks the file layer from direct disk handles up to in-memory buffers and the binary, text and
 * log classes used on top of them. Tests that touch the disk work in a temporary directory: engine
 * classes receive the path through E, while TempDir::Read checks the resulting bytes through the
 * host path. Expectations inside a test build on one another, because the objects carry a current
 * position from call to call. Moving or dropping a call therefore changes what the later lines
 * should see.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/GFile.h"
#include "base/GFileBin.h"
#include "base/GFileLog.h"
#include "base/GFileText.h"
#include "base/GResult.h"
#include "platform/files.h"
#include "support/temp_dir.h"

using namespace gresult;
using testsupport::TempDir;

namespace {
std::string E(const std::string& host) { return platform::EnginePath(host); }
}

TEST(GFile, ReadWriteSeekAndTheEndFlag) {
  TempDir dir;
  std::string path = E(dir.File("f.bin"));
  GFile file;
  char buffer[8] = {};
  EXPECT_EQ(kNotOpen, file.Read(buffer, 1));
  EXPECT_EQ(kNotOpen, file.GetSize());
  // A failed open leaves the object usable: the same GFile goes on to create the file.
  EXPECT_EQ(kOpenFailed, file.OpenRead(path.c_str()));

  ASSERT_EQ(kOk, file.CreateReadWrite(path.c_str()));
  EXPECT_EQ(kOk, file.Write("abcdef", 6));
  EXPECT_EQ(6, file.Tell());
  EXPECT_EQ(6, file.GetSize());
  // Neither refused write adds anything, which SeekEnd confirms below by still landing on 6.
  EXPECT_EQ(kZeroCount, file.Write("x", 0));
  EXPECT_EQ(kNullPointer, file.Write(nullptr, 1));

  EXPECT_EQ(kOk, file.Seek(4));
  EXPECT_EQ(kZeroCount, file.Read(buffer, 0));
  EXPECT_EQ(0, file.IsEof());
  // From position 4 of a 6-byte file, 8 bytes are asked for and 2 arrive. The result code does not
  // reveal this, so a caller that needs the amount must compare Tell before and after: 6 - 4 = 2.
  EXPECT_EQ(kOk, file.Read(buffer, 8));  // a short read is success
  EXPECT_EQ(std::string("ef"), std::string(buffer, 2));
  EXPECT_EQ(6, file.Tell());
  // A read that starts at the end also returns kOk, so a loop waiting for an error code would not
  // stop here. IsEof is what reports the end, until a Seek clears it.
  EXPECT_EQ(kOk, file.Read(buffer, 8));
  EXPECT_EQ(1, file.IsEof());
  EXPECT_EQ(kOk, file.Seek(0));
  EXPECT_EQ(0, file.IsEof());
  EXPECT_EQ(kOk, file.SeekEnd());
  EXPECT_EQ(6, file.Tell());
  EXPECT_EQ(kOk, file.Close());
  // Closing a handle that is already closed counts as success.
  EXPECT_EQ(kOk, file.Close());
}

TEST(GFile, ExclusiveHandlesRefuseEachOtherButSharedReadersCoexist) {
  TempDir dir;
  std::string path = E(dir.File("held.dat"));
  GFileRW shared1, shared2;
  EXPECT_EQ(kOk, shared1.OpenOrCreate(path.c_str()));  // creates the missing file
  EXPECT_EQ(0, shared1.GetSize());
  EXPECT_EQ(kOk, shared2.OpenOrCreate(path.c_str()));
  GFile exclusive;
  // OpenRead on a GFile wants the file to itself, so handles that share happily with each other
  // still block it.
  EXPECT_EQ(kOpenFailed, exclusive.OpenRead(path.c_str()));
  shared1.Close();
  shared2.Close();
  EXPECT_EQ(kOk, exclusive.OpenRead(path.c_str()));
  // The refusal works in the other direction too: while the exclusive handle is open, neither way
  // of opening shared gets in.
  EXPECT_EQ(kOpenFailed, shared1.OpenOrCreate(path.c_str()));
  EXPECT_EQ(kOpenFailed, shared1.OpenShared(path.c_str()));
  exclusive.Close();
  EXPECT_EQ(kOk, shared1.OpenShared(path.c_str()));

  std::string missing = E(dir.File("missing.dat"));
  EXPECT_EQ(kOpenFailed, shared2.OpenShared(missing.c_str()));  // and nothing is created
  // Had OpenShared created the file, this open could have succeeded, so the failure backs up the
  // line above.
  EXPECT_EQ(kOpenFailed, exclusive.OpenRead(missing.c_str()));
}

TEST(GFileMem, SeekSkipAndCopiesStayInsideTheBuffer) {
  GFileMem mem;
  EXPECT_EQ(kNoBuffer, mem.Seek(0));
  EXPECT_EQ(kNoBuffer, mem.Skip(1));
  mem.Allocate(10);
  ASSERT_NE(nullptr, mem.GetBuffer());
  EXPECT_EQ(kOk, mem.Seek(9));
  // Valid targets in a 10-byte buffer are 0 to 9. Seek(10) reports kOutOfRange but still moves,
  // stopping at 10, so an error here does not mean that the position was kept.
  EXPECT_EQ(kOutOfRange, mem.Seek(10));
  EXPECT_EQ(10, mem.GetPos());
  EXPECT_EQ(kOk, mem.Seek(0));
  // Moving before the start is held at 0 in the same way.
  EXPECT_EQ(kOutOfRange, mem.Skip(-1));
  EXPECT_EQ(0, mem.GetPos());
  EXPECT_EQ(kOk, mem.Skip(9));
  EXPECT_EQ(kOutOfRange, mem.Skip(1));  // exactly to the end
  EXPECT_EQ(10, mem.GetPos());

  mem.Seek(7);
  uint32_t moved = 0;
  // Only 10 - 7 = 3 bytes fit. The copy still returns kOk, so the moved count is the one sign that
  // data was cut.
  EXPECT_EQ(kOk, mem.WriteMem("abcdef", 6, &moved));
  EXPECT_EQ(3u, moved);  // cut at the end
  mem.Seek(7);
  char out[8] = {};
  EXPECT_EQ(kOk, mem.ReadMem(out, 8, &moved));
  EXPECT_EQ(3u, moved);
  EXPECT_EQ(std::string("abc"), std::string(out, 3));
  // SeekEnd goes to the last byte, 10 - 1 = 9, whereas GFile::SeekEnd goes past it, to the file
  // size.
  mem.SeekEnd();
  EXPECT_EQ(9, mem.GetPos());
}

TEST(GFileMem, SaveAndLoad) {
  TempDir dir;
  std::string path = E(dir.File("m.bin"));
  GFileMem mem;
  mem.Allocate(4);
  EXPECT_EQ(kZeroCount, mem.SaveToFile(path.c_str(), 0));  // position 0: nothing to write
  EXPECT_EQ("", TempDir::Read(dir.File("m.bin")));
  mem.WriteMem("wxyz", 4, nullptr);
  mem.Seek(2);
  // A count of 0 means "as many bytes as the current position", so position 2 saves "wx". An
  // explicit count, as in the next save, ignores the position.
  EXPECT_EQ(kOk, mem.SaveToFile(path.c_str(), 0));
  EXPECT_EQ("wx", TempDir::Read(dir.File("m.bin")));
  EXPECT_EQ(kOk, mem.SaveToFile(path.c_str(), 4));

  GFileMem loaded;
  // With 0 as its second argument the load takes the whole file and sizes the buffer to match, 4
  // bytes here.
  EXPECT_EQ(kOk, loaded.LoadFromFile(path.c_str(), 0));
  EXPECT_EQ(4, loaded.GetMemSize());
  EXPECT_EQ("wxyz", std::string(reinterpret_cast<char*>(loaded.GetBuffer()), 4));
  EXPECT_EQ(kOpenFailed, loaded.LoadFromFile(E(dir.File("none")).c_str(), 0));
}

TEST(GFileBin, TypedValuesRoundTripLittleEndian) {
  GFileBin bin;
  bin.Allocate(32);
  EXPECT_EQ(kOk, bin.PutInt32(0x01020304));
  EXPECT_EQ(kOk, bin.PutInt16(-2));
  EXPECT_EQ(kOk, bin.PutUInt8(0xAB));
  EXPECT_EQ(kOk, bin.PutDouble(2.5));
  EXPECT_EQ(kOk, bin.PutFloat(-0.75f));
  EXPECT_EQ(kOk, bin.PutString("hi"));
  // 4 + 2 + 1 + 8 + 4 bytes of numbers, plus 3 for "hi" with its terminator, make 22.
  EXPECT_EQ(22, bin.GetPos());
  const uint8_t* b = bin.GetBuffer();
  EXPECT_EQ(0x04, b[0]);
  EXPECT_EQ(0x01, b[3]);
  // -2 is 0xFFFE in 16 bits, so the low byte FE comes first.
  EXPECT_EQ(0xFE, b[4]);
  EXPECT_EQ(0xFF, b[5]);

  bin.Seek(0);
  EXPECT_EQ(0x01020304, bin.GetInt32());
  EXPECT_EQ(-2, bin.GetInt16());
  EXPECT_EQ(0xAB, bin.GetUInt8());
  EXPECT_EQ(2.5, bin.GetDouble());
  EXPECT_EQ(-0.75f, bin.GetFloat());
  char text[8];
  // Reading the string also consumes its terminator, which brings the position back to 22.
  EXPECT_EQ(kOk, bin.GetString(text, 7));
  EXPECT_STREQ("hi", text);
  EXPECT_EQ(22, bin.GetPos());
  EXPECT_EQ(0, bin.Result());
}

TEST(GFileBin, AccessPastTheBufferFailsWith16AndMovesNothing) {
  GFileBin bin;
  bin.Allocate(6);
  bin.FillMemory(0);
  bin.Seek(4);
  // Two bytes remain after position 4 and an int32 needs four. The write is refused whole, not cut
  // as WriteMem would do.
  EXPECT_EQ(kOutOfRange, bin.PutInt32(7));
  EXPECT_EQ(4, bin.GetPos());
  // Getters return the value itself, so a failed read looks like a stored 0. Result tells them
  // apart: the GetInt16 below returns a genuine 0 from the zeroed bytes and leaves Result at 0.
  EXPECT_EQ(0, bin.GetInt32());
  EXPECT_EQ(kOutOfRange, bin.Result());
  EXPECT_EQ(4, bin.GetPos());
  bin.ClearResult();
  EXPECT_EQ(0, bin.GetInt16());
  EXPECT_EQ(0, bin.Result());
  EXPECT_EQ(0.0, bin.GetDouble());
  EXPECT_EQ(kOutOfRange, bin.Result());
}

TEST(GFileBin, GetStringCutsAtTheMaximumAndAtTheBufferEnd) {
  GFileBin bin;
  bin.Allocate(8);
  bin.PutBytes("abcdefgh", 8);  // no terminator anywhere
  bin.Seek(0);
  // Room for the maximum of 3 characters plus the terminator, which the maximum does not include.
  char text[4];
  // The byte after the maximum is passed over as if it were the terminator. Here that is 'd', so
  // the next read starts at 'e'.
  EXPECT_EQ(kOk, bin.GetString(text, 3));  // longer than the maximum: skips one more byte
  EXPECT_STREQ("abc", text);
  EXPECT_EQ(4, bin.GetPos());
  char rest[16];
  // The text found so far is still delivered and terminated, although the call reports failure.
  EXPECT_EQ(kOutOfRange, bin.GetString(rest, 15));  // runs into the end of the buffer
  EXPECT_STREQ("efgh", rest);
  EXPECT_EQ(8, bin.GetPos());
  EXPECT_EQ(kOutOfRange, bin.Result());
}

TEST(GFileText, WritersKeepOneByteForTheTerminator) {
  GFileText text;
  text.CreateText(8);
  // Eight characters would fill the 8-byte buffer and leave no room for the terminator, so nothing
  // is written.
  EXPECT_EQ(kOutOfRange, text.WriteText("12345678"));
  EXPECT_EQ(kOutOfRange, text.WriteText("1234567_"));
  EXPECT_EQ(0, text.GetPos());
  EXPECT_EQ(kOk, text.WriteText("1234567"));  // 7 bytes, but the buffer is 8: one free
  text.SetTextPos(0);
  EXPECT_EQ(kOk, text.WriteLine("ab"));
  EXPECT_EQ(4, text.GetPos());
  // Two line ends take 4 bytes, and 4 + 4 = 8 would use up the terminator's byte.
  EXPECT_EQ(kOutOfRange, text.WriteNewlines(2));
  EXPECT_EQ(kOk, text.WriteText("c"));
  // A failing WriteLine can leave half its work behind: 'd' moves the position from 5 to 6 and
  // stays in the buffer. Callers that need all or nothing must restore the position themselves.
  EXPECT_EQ(kOutOfRange, text.WriteLine("d"));  // text fits, the CR LF does not
  EXPECT_EQ(6, text.GetPos());
}

TEST(GFileText, ColumnsAndPadding) {
  GFileText text;
  text.CreateText(64);
  text.WriteText("ab\r\ncd");
  // Columns count from the last LF, so the 6 bytes written so far give column 2.
  EXPECT_EQ(2, text.GetColumn());
  EXPECT_EQ(kOk, text.PadToColumn(5));
  EXPECT_EQ(5, text.GetColumn());
  EXPECT_EQ(kOk, text.PadToColumn(1));
  EXPECT_EQ(1, text.GetColumn());
  text.SetTextPos(1);
  EXPECT_EQ(1, text.GetColumn());  // no LF before: the position itself
  text.SetTextPos(0);
  EXPECT_EQ(0, text.GetColumn());
}

TEST(GFileText, ReadLineSplitsAtCrAndNeverOverruns) {
  GFileText text;
  text.CreateText(32);
  text.WriteText("one\r\ntwo\nx\r\nlongline");
  int32_t end = text.GetPos();
  text.SetTextPos(0);
  char line[5];
  EXPECT_STREQ("one", text.ReadLine(line, 4));
  char big[16];
  EXPECT_STREQ("two\nx", text.ReadLine(big, 15));  // a lone LF stays in the text
  EXPECT_STREQ("long", text.ReadLine(line, 4));    // pieces of the maximum
  EXPECT_STREQ("line", text.ReadLine(line, 4));
  // Line ends were consumed along with their lines, so the last piece leaves the position exactly
  // where writing stopped.
  EXPECT_EQ(end, text.GetPos());
  GFileText empty;
  EXPECT_EQ(nullptr, empty.ReadLine(line, 4));
  // Three CR LF pairs separate four lines, and the blank one counts.
  EXPECT_EQ(4, [] { GFileText t; t.CreateText(32); t.WriteText("a\r\nb\r\n\r\nc"); return t.CountLines(); }());
}

TEST(GFileLog, AppendsLinesAcrossCalls) {
  TempDir dir;
  GFileLog log;
  log.SetPath(E(dir.File("compile.log")).c_str());
  EXPECT_EQ(kOk, log.AppendLine("first", 0));
  EXPECT_EQ(kOk, log.AppendLine("second", 2));
  EXPECT_EQ(kZeroCount, log.AppendLine("", 1));
  EXPECT_EQ(kOk, log.AppendNewlines(0));
  // The log is read back without a closing call, so appended text must already be in the file when
  // the calls return.
  EXPECT_EQ("first\r\nsecond\r\n\r\n\r\n", TempDir::Read(dir.File("compile.log")));
}
