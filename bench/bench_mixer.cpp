// The mixer's cost to make one second of 44.1 kHz 16-bit stereo output from 32 playing
// buffers of mixed formats and rates with volume and pan set, against copying the same
// bytes. The CPU time of BM_Mix is the share of one core that one second of audio costs.
// links: miravell_platform_audio
//   build/bin/bench_mixer
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "ratio_reporter.h"

namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kSecondBytes = kOutputRate * 4;

struct Voices {
  platform::SoundMixer mixer;
  std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;

  Voices() {
    mixer.Open(platform::PcmFormat{2, kOutputRate, 16}, platform::DeviceMode::Manual);
    const platform::PcmFormat formats[] = {
        {2, 44100, 16}, {1, 22050, 16}, {1, 11025, 8}, {2, 48000, 16}, {2, 22050, 8}, {1, 44100, 16}};
    for (int i = 0; i < 32; ++i) {
      const platform::PcmFormat& f = formats[i % 6];
      const uint32_t bytes = f.BytesPerSecond() * 2;  // two seconds, looping
      auto b = mixer.CreateBuffer(f, bytes, false);
      platform::LockedRegions r;
      b->Lock(0, 0, r, true);
      for (uint32_t k = 0; k < bytes; ++k) r.first[k] = uint8_t(128 + 60 * std::sin(k * 0.01 * (i + 1)));
      b->Unlock();
      b->SetVolume(-600 - 100 * (i % 10));
      b->SetPan(-8000 + 500 * i);
      b->Play(true);
      buffers.push_back(std::move(b));
    }
  }
};

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> source(kSecondBytes, 7), out(kSecondBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), source.data(), kSecondBytes);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_Mix(benchmark::State& state) {
  Voices voices;
  std::vector<uint8_t> out(kSecondBytes);
  for (auto _ : state) {
    voices.mixer.Mix(out.data(), kSecondBytes);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_Memcpy"); }
