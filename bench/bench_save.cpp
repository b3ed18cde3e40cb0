// SaveSlot (the whole 11.4 MB save file enciphered, written to a temporary file, synced and
// renamed over the old one) against writing the same number of bytes with a plain write and
// fsync, as a ratio.
// links: miravell_shell miravell_test_support
//   build/bin/bench_save
#include <benchmark/benchmark.h>

#include <vector>

#include "base/GSecret.h"
#include "plain_write.h"
#include "platform/files.h"
#include "ratio_reporter.h"
#include "shell/MOSysSave.h"
#include "support/temp_dir.h"

namespace {

void BM_PlainWriteAndSync(benchmark::State& state) {
  testsupport::TempDir dir;
  std::vector<uint8_t> bytes(MOSysSave::kFileImageSize + GSecret::kHeaderSize, 0x5A);
  std::string path = dir.File("plain.dat");
  for (auto _ : state) PlainWriteAndSync(path, bytes.data(), bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSlot(benchmark::State& state) {
  testsupport::TempDir dir;
  MOSysSave save;
  save.SetFolder(platform::EnginePath(dir.Path()) + "\\");
  int32_t slot = 0;
  for (auto _ : state) {
    save.Live().SetLocalFlag(0, slot);
    if (!save.SaveSlot(slot++ % MOSysSave::kSlotCount)) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (MOSysSave::kFileImageSize + GSecret::kHeaderSize)));
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_PlainWriteAndSync"); }
