// Loading sounds into memory: RIFF/WAVE parsing and Ogg Vorbis / eog decoding, good and bad.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/GMediaObject.h"
#include "sound/sound_data.h"
#include "support/temp_dir.h"

namespace {

using namespace soundtest;

// Builds a fmt chunk for 16-bit samples by packing pairs of 16-bit fields into 32-bit values, the
// lower field first. For two channels the last value is 4 | 16 << 16: a frame of 4 bytes and 16
// bits per sample.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t chunkSize = 16) {
  std::string body;
  for (uint32_t v : {uint32_t(tag) | uint32_t(channels) << 16, rate, rate * channels * 2, uint32_t(channels * 2) | 16u << 16})
    PutU32(body, v);
  // The size field and the body stay in step: 8 keeps just tag, channels and rate, while a size
  // above 16 would pad with zeros.
  body.resize(chunkSize, '\0');
  std::string out = "fmt ";
  PutU32(out, chunkSize);
  return out + body;
}

// The RIFF size counts the "WAVE" tag and the chunks but not the 8 bytes before them, hence the 4.
std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  PutU32(out, uint32_t(chunks.size() + 4));
  return out + "WAVE" + chunks;
}

// The declared size is independent of the bytes really written, so a case can claim more data than
// the file holds.
std::string DataChunk(uint32_t declared, uint32_t present) {
  std::string out = "data";
  PutU32(out, declared);
  return out + std::string(present, '\x11');
}

TEST(LoadWave, HeadersGoodAndBad) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string file;
    int32_t result;
    uint32_t pcmBytes;
  };
  const std::string fmt = Fmt(1, 2, 44100);
  // The RIFF header takes 12 bytes and the fmt chunk 24, so a following chunk starts at 36. A LIST
  // of 6 bytes puts "data" at 36 + 8 + 6 = 50, which is not a multiple of 4 past 36; a LIST of 8
  // puts it at 52, which is. A missed data chunk still gives result 1, with no PCM. Stereo frames
  // are 4 bytes, so 4003 bytes are cut to 4000.
  const Case cases[] = {
      {"plain PCM", Riff(fmt + DataChunk(4000, 4000)), 1, 4000},
      {"LIST of 8 bytes before data", Riff(fmt + Chunk("LIST", "INFOabcd") + DataChunk(4000, 4000)), 1, 4000},
      {"LIST of 6 bytes hides data off the 4-byte steps", Riff(fmt + Chunk("LIST", "INFOab") + DataChunk(4000, 4000)), 1, 0},
      {"JUNK of odd length: data found byte by byte", Riff(fmt + Chunk("JUNK", "xyz") + DataChunk(4000, 4000)), 1, 4000},
      {"data size past the file: as far as present", Riff(fmt + DataChunk(1000000000, 4000)), 1, 4000},
      {"data cut inside a frame", Riff(fmt + DataChunk(4003, 4003)), 1, 4000},
      {"float samples", Riff(Fmt(3, 2, 44100) + DataChunk(4000, 4000)), 0, 0},
      {"zero channels", Riff(Fmt(1, 0, 44100) + DataChunk(4000, 4000)), 0, 0},
      {"rate of zero", Riff(Fmt(1, 2, 0) + DataChunk(4000, 4000)), 0, 0},
      {"absurd rate", Riff(Fmt(1, 2, 4000000000u) + DataChunk(4000, 4000)), 0, 0},
      {"fmt chunk past the file", Riff(Fmt(1, 2, 44100, 16).substr(0, 4) + std::string("\xFF\xFF\xFF\x7F", 4) + DataChunk(4, 4)), 0, 0},
      {"fmt chunk too short", Riff(Fmt(1, 2, 44100, 8) + DataChunk(4000, 4000)), 0, 0},
      {"not RIFF", "RIFX" + Riff(fmt).substr(4), 0, 0},
      {"empty file", "", 0, 0},
  };
  for (const Case& c : cases) {
    GMediaObjectBase object;
    const std::string path = dir.Write("t.wav", c.file);
    EXPECT_EQ(object.LoadWave(path.c_str()), c.result) << c.what;
    EXPECT_EQ(object.GetDataSize(), c.pcmBytes) << c.what;
  }
}

// 11025 mono samples at 22050 per second last 500 ms and fill 22050 bytes. GetSampleValue takes a
// byte offset: 200 is sample 100, returned with its sign flipped and scaled by 32768. At 22049
// just one byte is left, too few for a sample, so the value is 0.
TEST(LoadWave, SamplesAndLength) {
  testsupport::TempDir dir;
  const auto samples = Tone(440, 22050, 11025, 1);
  const std::string path = dir.Write("a.wav", Wav(samples, 1, 22050));
  GMediaObject object;
  object.Open(path.c_str(), 1);
  EXPECT_EQ(object.GetKind(), GMediaObjectBase::kWave);
  EXPECT_EQ(object.GetLength(), 500);
  EXPECT_EQ(Samples(object.GetPcm()), samples);
  EXPECT_FLOAT_EQ(object.GetSampleValue(200), -samples[100] / 32768.0f);
  EXPECT_EQ(object.GetSampleValue(22049), 0.0f) << "past the PCM";
  // The memory image is a RIFF file of the same PCM.
  const uint8_t* image = object.BuildWaveImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 4), "RIFF");
  EXPECT_EQ(image[4] | image[5] << 8 | image[6] << 16, 22050 + 46);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image) + 36, 4), "data");
}

// Encodes one tone for the whole suite and shares it between the tests. They must leave both
// strings of data unchanged and alter copies instead, or the outcome would depend on test order.
class OggImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    source_ = new std::vector<int16_t>(Tone(440, 44100, 3 * 44100, 2));  // three seconds
    ogg_ = new std::string(Ogg(*source_, 2, 44100));
  }
  static void TearDownTestSuite() {
    delete source_;
    delete ogg_;
  }
  // The result is 1 when the headers decode, even without audio, 0 when the image holds no Ogg
  // data, and -1 when the Ogg headers are damaged or incomplete.
  static int32_t Decode(const std::string& image, WaveFormat& format, std::vector<uint8_t>& pcm) {
    return GMediaObjectBase::DecodeOggImage(reinterpret_cast<const uint8_t*>(image.data()),
                                            uint32_t(image.size()), format, pcm, nullptr);
  }
  static std::vector<int16_t>* source_;
  static std::string* ogg_;
};
std::vector<int16_t>* OggImages::source_;
std::string* OggImages::ogg_;

TEST_F(OggImages, EogOfOneSecondDecodesCloseToItsSource) {
  // The header gives one second; the stream holds three, of which the rest is dropped.
  testsupport::TempDir dir;
  // One second is 44100 frames of 4 bytes, 176400 bytes in all.
  const std::string path = dir.Write("one.eog", Eog(*ogg_, 44100 * 4));
  GMediaObject object;
  object.Open(path.c_str(), 1);
  EXPECT_EQ(object.GetKind(), GMediaObjectBase::kOgg);
  EXPECT_EQ(object.GetFormat().channels, 2);
  EXPECT_EQ(object.GetFormat().samplesPerSecond, 44100u);
  ASSERT_EQ(object.GetDataSize(), 44100u * 4);
  EXPECT_EQ(object.GetLength(), 1000);
  // Lossy, but the same signal: channels in place, scale and sign kept.
  const auto decoded = Samples(object.GetPcm());
  // Root mean square error against the start of the source, limited to 2 percent of full scale,
  // about 655 steps. The source is three times as long as the decoded second, so the index stays
  // inside it.
  double error = 0;
  for (size_t i = 0; i < decoded.size(); ++i) error += std::pow(decoded[i] - (*source_)[i], 2.0);
  EXPECT_LT(std::sqrt(error / decoded.size()), 0.02 * 32768);
}

TEST_F(OggImages, SizesGoodAndBad) {
  // Cut where the last page starts: every page before it still plays.
  std::string truncated = ogg_->substr(0, ogg_->rfind("OggS"));
  // The first Ogg page, with the Vorbis identification header, is 58 bytes long. Searching from 59
  // therefore skips the start of the second page and finds the third, where the audio begins.
  std::string headersOnly = ogg_->substr(0, ogg_->find("OggS", 59));
  std::string brokenHeaders = *ogg_;
  // XOR with a nonzero value changes every byte in the range, which starts beyond the first page,
  // so the stream is still recognised as Ogg but its later headers fail.
  for (size_t i = 200; i < 600; ++i) brokenHeaders[i] = char(brokenHeaders[i] ^ 0x5A);
  struct Case {
    const char* what;
    std::string image;
    int32_t result;
    uint32_t minBytes, maxBytes;
  };
  const uint32_t full = 3 * 44100 * 4;
  // The size in an eog header acts as an upper limit on the PCM, so a claim of 1000 gives exactly
  // 1000 bytes and a huge one gives the full 529200. The truncated stream has a range because
  // where its last page starts depends on the encoder.
  const Case cases[] = {
      {"plain Ogg: decoded whole", *ogg_, 1, full, full},
      {"eog claiming less: the rest dropped", Eog(*ogg_, 1000), 1, 1000, 1000},
      {"eog claiming 4 GB: what the stream holds", Eog(*ogg_, 0xFFFFFFFFu), 1, full, full},
      {"truncated stream: as far as valid", Eog(truncated, full), 1, full / 4, full - 1},
      {"headers cut short", headersOnly.substr(0, headersOnly.size() - 100), -1, 0, 0},
      {"headers and no audio", headersOnly, 1, 0, 0},
      {"broken headers", brokenHeaders, -1, 0, 0},
      {"eog header over no Ogg data", Eog(std::string(5000, 'x'), full), 0, 0, 0},
      {"neither Ogg nor eog", "RIFF" + std::string(100, '\0'), 0, 0, 0},
      {"eog header alone", Eog("", full).substr(0, 8), 0, 0, 0},
  };
  for (const Case& c : cases) {
    WaveFormat format;
    std::vector<uint8_t> pcm;
    EXPECT_EQ(Decode(c.image, format, pcm), c.result) << c.what;
    EXPECT_GE(pcm.size(), c.minBytes) << c.what;
    EXPECT_LE(pcm.size(), c.maxBytes) << c.what;
  }
}

}  // namespace
