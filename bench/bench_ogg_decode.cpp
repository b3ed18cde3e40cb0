// Decoding a three-minute Ogg Vorbis file (44.1 kHz stereo, made with oggenc from a
// generated signal), against oggdec decoding the same file to /dev/null: whole into memory
// as sounds are loaded (BM_DecodeOggImage), and chunk by chunk as the music stream decodes
// without keeping the samples (BM_DecodeOggChunks). All are timed by their CPU time
// (oggdec's as a child process); the ratios are printed last.
// links: miravell_sound
//   build/bin/bench_ogg_decode   (needs oggenc and oggdec: vorbis-tools)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound/GMediaObjectBase.h"
#include "platform/ogg_decoder.h"

namespace {

// Turns one generated Ogg file into three CPU timings and compares them. The first benchmark to
// run makes the file through MakeOggFile, which keeps its path for the others. Each benchmark
// reports its own CPU seconds as manual time. Reporter stores the times as the runs are reported,
// so main prints the ratios only after the runs end, then deletes the file and its folder.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 180;

void PutU32(std::string& s, uint32_t v) {
  // Lowest byte first, as WAV needs on any host: 44100 (0xAC44) is written as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}

// Writes a WAV of a chord with moving amplitude and some noise, encodes it, and returns the
// Ogg file's path ("" when oggenc fails).
char folder[] = "/tmp/miravell-bench-XXXXXX";
std::string path;

std::string MakeOggFile() {
  // The path is set only once encoding has succeeded, so later benchmarks reuse the file instead
  // of encoding again.
  if (!path.empty()) return path;
  // mkdtemp replaces the X's in place, so folder then holds the real name, which main needs for
  // rmdir.
  if (!mkdtemp(folder)) return "";
  const std::string wav = std::string(folder) + "/music.wav";
  std::string bytes = "RIFF";
  const uint32_t dataBytes = kRate * kSeconds * 4;
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36, plus the samples.
  PutU32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  PutU32(bytes, 16);
  // Two 16-bit fields in one write: format 1 (PCM) in the low half, 2 channels in the high half.
  // The block size (4) and bits per sample (16) are packed the same way below.
  PutU32(bytes, 1 | 2 << 16);
  PutU32(bytes, kRate);
  PutU32(bytes, kRate * 4);
  PutU32(bytes, 4 | 16 << 16);
  bytes += "data";
  PutU32(bytes, dataBytes);
  uint32_t noise = 1;
  for (uint32_t i = 0; i < kRate * kSeconds; ++i) {
    const double t = double(i) / kRate;
    const double env = 0.5 + 0.5 * std::sin(2 * M_PI * 0.3 * t);
    double v = env * (0.2 * std::sin(2 * M_PI * 220 * t) + 0.15 * std::sin(2 * M_PI * 277 * t) +
                      0.1 * std::sin(2 * M_PI * 330 * t));
    // Unsigned wraparound and the fixed seed give the same noise on every run. Read as signed and
    // divided by 2^31, it lies in [-1, 1).
    noise = noise * 1664525 + 1013904223;
    v += 0.02 * (int32_t(noise) / 2147483648.0);
    for (int c = 0; c < 2; ++c) {
      // The peak is at most 0.45 + 0.02 = 0.47 of full scale, about 15400, so the cast to 16 bits
      // cannot overflow.
      const int16_t s = int16_t(std::lround(v * (c ? 0.9 : 1.0) * 32767));
      bytes.push_back(char(s & 0xFF));
      bytes.push_back(char((s >> 8) & 0xFF));
    }
  }
  std::ofstream(wav, std::ios::binary) << bytes;
  const std::string ogg = std::string(folder) + "/music.ogg";
  if (std::system(("oggenc -Q -o " + ogg + " " + wav).c_str()) != 0) return "";
  // The folder must hold nothing but the Ogg file, since rmdir in main removes only an empty one.
  std::remove(wav.c_str());
  path = ogg;
  return path;
}

double ProcessCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Counts only children that have ended and been waited for. std::system waits, so a difference
// taken around it covers the whole command, shell included.
double ChildrenCpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec * 1e-6;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class MemorySource final : public OggSource {
 public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  uint32_t ReadBlock(uint8_t* destination, uint32_t count) override {
    // pos_ never passes the size, so the subtraction cannot wrap; at the end of the data this
    // returns 0.
    const uint32_t n = uint32_t(std::min<size_t>(count, bytes_.size() - pos_));
    std::memcpy(destination, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  // Held by reference, so the string must outlive the source.
  const std::string& bytes_;
  size_t pos_ = 0;
};

void BM_DecodeOggChunks(benchmark::State& state) {
  const std::string path = MakeOggFile();
  if (path.empty()) return state.SkipWithError("oggenc did not run");
  // Read before the loop, so disk access stays out of the timing.
  const std::string image = ReadAll(path);
  for (auto _ : state) {
    const double start = ProcessCpuSeconds();
    MemorySource source(image);
    OggDecoder decoder;
    decoder.Open(source);
    int16_t chunk[OggDecoder::kChunkSamples];
    uint64_t frames = 0;
    for (uint32_t n; (n = decoder.ReadChunk(chunk)) > 0;) frames += n;
    benchmark::DoNotOptimize(chunk);
    // The full length is 44100 * 180 = 7,938,000 frames; fewer means decoding stopped early and
    // the time would flatter the decoder.
    if (frames < uint64_t(kRate) * kSeconds) state.SkipWithError("decoded too little");
    state.SetIterationTime(ProcessCpuSeconds() - start);
  }
}

void BM_DecodeOggImage(benchmark::State& state) {
  const std::string path = MakeOggFile();
  if (path.empty()) return state.SkipWithError("oggenc did not run");
  const std::string image = ReadAll(path);
  for (auto _ : state) {
    const double start = ProcessCpuSeconds();
    WaveFormat format;
    std::vector<uint8_t> pcm;
    GMediaObjectBase::DecodeOggImage(reinterpret_cast<const uint8_t*>(image.data()), uint32_t(image.size()),
                                     format, pcm, nullptr);
    // Four bytes per 16-bit stereo frame: 31,752,000 bytes in all.
    if (pcm.size() < size_t(kRate) * kSeconds * 4) state.SkipWithError("decoded too little");
    state.SetIterationTime(ProcessCpuSeconds() - start);
  }
}

void BM_Oggdec(benchmark::State& state) {
  const std::string path = MakeOggFile();
  if (path.empty()) return state.SkipWithError("oggenc did not run");
  for (auto _ : state) {
    const double start = ChildrenCpuSeconds();
    if (std::system(("oggdec -Q -o /dev/null " + path).c_str()) != 0) state.SkipWithError("oggdec failed");
    state.SetIterationTime(ChildrenCpuSeconds() - start);
  }
}

// Prints the ratio of the two CPU times (taken as manual times) after the table.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With manual timing, the "real" time is the CPU time passed to SetIterationTime.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    double theirs = 0;
    // A pass of its own, because the map is sorted by name and the BM_Decode entries come before
    // BM_Oggdec. Names are matched by prefix, as the library appends the run's settings to them.
    for (const auto& [name, time] : times_)
      if (name.rfind("BM_Oggdec", 0) == 0) theirs = time;
    // Without an oggdec time, for instance when a filter left it out, there is nothing to divide
    // by.
    if (theirs <= 0) return;
    std::printf("\nCPU time against oggdec:\n");
    for (const auto& [name, time] : times_)
      if (name.rfind("BM_Decode", 0) == 0) std::printf("  %-50s %6.2fx\n", name.c_str(), time / theirs);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

// The three share one unit, so their times can be divided directly.
BENCHMARK(BM_DecodeOggChunks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecodeOggImage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Oggdec)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  if (!path.empty()) {
    std::remove(path.c_str());
    rmdir(folder);
  }
  return 0;
}
