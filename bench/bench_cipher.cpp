// The data cipher over a save-file-sized block (11,928,000 bytes), against memcpy of the
// same block. Run: tools/bench bench_cipher
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/GRandom.h"
#include "base/GSecret.h"
#include "ratio_reporter.h"

namespace {

// Times enciphering and deciphering of one block of pseudo-random bytes, with a plain copy of the
// same size as the yardstick. Each benchmark builds its own input before its timed loop, so
// generating the data is not measured. The enciphered form takes 20 bytes more than the plain one,
// hence the larger buffers.
constexpr uint32_t kSaveFileSize = 11928000;

std::vector<uint8_t> Plain() {
  std::vector<uint8_t> plain(kSaveFileSize);
  // The fixed seed makes the input repeat from run to run.
  GRandSeed(1);
  for (uint8_t& b : plain) b = static_cast<uint8_t>(GRand());
  return plain;
}

void BM_Memcpy(benchmark::State& state) {
  auto plain = Plain();
  std::vector<uint8_t> out(kSaveFileSize + 20);
  for (auto _ : state) {
    // Fills the buffer exactly to its end: 20 + 11,928,000 = 11,928,020 bytes.
    std::memcpy(out.data() + 20, plain.data(), kSaveFileSize);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t{kSaveFileSize} * state.iterations());
}

void BM_Encrypt(benchmark::State& state) {
  auto plain = Plain();
  std::vector<uint8_t> out(kSaveFileSize + 20);
  GSecret cipher;
  uint32_t length = 0;
  for (auto _ : state) {
    cipher.Encrypt(plain.data(), kSaveFileSize, out.data(), kSaveFileSize + 20, &length);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t{kSaveFileSize} * state.iterations());
}

void BM_Decrypt(benchmark::State& state) {
  auto plain = Plain();
  std::vector<uint8_t> block(kSaveFileSize + 20), out(kSaveFileSize);
  GSecret cipher;
  uint32_t length = 0;
  // Enciphered once, outside the loop, so only Decrypt is timed.
  cipher.Encrypt(plain.data(), kSaveFileSize, block.data(), kSaveFileSize + 20, &length);
  for (auto _ : state) {
    cipher.Decrypt(block.data(), kSaveFileSize + 20, out.data(), kSaveFileSize, &length);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Compared after the loop, untimed; this checks the last pass only.
  if (out != plain) state.SkipWithError("deciphered block differs");
  state.SetBytesProcessed(int64_t{kSaveFileSize} * state.iterations());
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_Memcpy"); }
