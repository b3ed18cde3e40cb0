// Movie playback and voice start, headless.
// BM_MoviePlayback: a 1280 x 720, 30 fps MPEG-1 movie of 10 s with sound (made here with the
// ffmpeg program) played in real time through the movie playback, one Present a 60 Hz frame
// into a frame-sized buffer; counters: the latest and the earliest a picture was shown
// against its time (ms; pictures are taken half a display frame early, so that each is shown
// at the display frame nearest its time), pictures shown, and the process CPU time (decode thread and main thread) as a ratio
// of `ffmpeg -i FILE -f null -` decoding the same file (median of three), measured in the same run,
// and of the same decode at the movie's pace (`-re`).
// BM_MoviePlaybackToTexture: the same through the movie player into its texture on the
// headless OpenGL device (Mesa's llvmpipe; the texture is dynamic, so each picture is
// converted straight into the memory the driver draws from), one Poll a 60 Hz frame; the
// layers are not drawn.
// BM_MoviePictureDrawn/0 and /1: drawing a 1280 x 720 picture 1:1 over the screen, as the
// movie layer is drawn, from a plain texture (sampled and filtered by the driver) and from a
// dynamic one; counter: process CPU (the driver's rasterising threads included) per frame,
// each frame read back so that it is rasterised.
// BM_VoiceStart: the audio front's voice start on the mixer (no device): from the play
// request to the voice being in the mix, for a 3 s eog voice.
// links: miravell_shell miravell_sound miravell_graphics miravell_sound_encode
//   build/bin/bench_movie   (needs the ffmpeg program)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SoundEncode.h"
#include "core/SettingsRecord.h"
#include "game_device.h"
#include "graphics/MO2DLayerControl.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/video.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "sound/GDShow.h"

namespace {

namespace fs = std::filesystem;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

fs::path Folder() {
  fs::path folder = fs::temp_directory_path() / "miravell-bench-movie";
  fs::create_directories(folder);
  return folder;
}

std::string Movie() {
  const fs::path path = Folder() / "movie720.mpg";
  if (!fs::exists(path)) {
    const std::string make =
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 -f lavfi -i "
        "testsrc2=s=1280x720:r=30:d=10 -map 1:v -map 0:a -c:v mpeg1video -b:v 8M -c:a mp2 -f mpeg '" +
        path.string() + "'";
    if (std::system(make.c_str()) != 0) return {};
  }
  return path.string();
}

struct PlayFigures {
  int64_t latestMs = INT64_MIN, earliestMs = INT64_MAX, shown = 0;
  void Shown(int64_t latenessMs) {
    latestMs = std::max(latestMs, latenessMs);
    earliestMs = std::min(earliestMs, latenessMs);
  }
};

// Plays the movie in real time: `frame` runs one 60 Hz frame of the player and tells whether
// the movie goes on; the mixer is pulled as the sound device would. The counters compare the
// process CPU of the playing with the ffmpeg program's decoding of the same file.
template <typename Frame>
void PlayAndCompare(benchmark::State& state, const std::string& movie, Frame frame) {
  const double cpuStart = ProcessCpuSeconds();
  std::vector<uint8_t> mixed(735 * 4);
  PlayFigures figures;
  auto next = std::chrono::steady_clock::now();
  while (frame(figures)) {
    platform::soundMixer.Mix(mixed.data(), uint32_t(mixed.size()));  // the device's pull
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  const double engineCpu = ProcessCpuSeconds() - cpuStart;
  // The reference is the median of three decodes: one run of it varies by a fifth here.
  const std::string reference = "ffmpeg -v error -i '" + movie + "' -f null - ";
  std::vector<double> decodes;
  for (int run = 0; run < 3; ++run) {
    const double childStart = ChildrenCpuSeconds();
    if (std::system(reference.c_str()) != 0) state.SkipWithError("ffmpeg could not decode the movie");
    decodes.push_back(ChildrenCpuSeconds() - childStart);
  }
  std::sort(decodes.begin(), decodes.end());
  const double ffmpegCpu = decodes[1];
  // The same decode held to the movie's pace (-re), as a player decodes: on a machine whose
  // processor slows while a program waits, this costs more than the decode flat out.
  const double pacedStart = ChildrenCpuSeconds();
  if (std::system(("ffmpeg -v error -re -i '" + movie + "' -f null - ").c_str()) != 0)
    state.SkipWithError("ffmpeg could not decode the movie at its pace");
  const double pacedCpu = ChildrenCpuSeconds() - pacedStart;
  if (figures.latestMs != INT64_MIN) {
    state.counters["latest_ms"] = double(figures.latestMs);
    state.counters["earliest_ms"] = double(figures.earliestMs);
  }
  if (figures.shown > 0) state.counters["shown"] = double(figures.shown);
  state.counters["engine_cpu_s"] = engineCpu;
  state.counters["ffmpeg_cpu_s"] = ffmpegCpu;
  state.counters["cpu_ratio"] = engineCpu / ffmpegCpu;
  state.counters["ffmpeg_paced_cpu_s"] = pacedCpu;
  state.counters["cpu_ratio_paced"] = engineCpu / pacedCpu;
}

void BM_MoviePlayback(benchmark::State& state) {
  const std::string movie = Movie();
  if (movie.empty()) {
    state.SkipWithError("the ffmpeg program could not make the movie");
    return;
  }
  platform::soundMixer.Open(platform::PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual);
  for (auto _ : state) {
    auto playback = platform::MoviePlayback::Open(platform::EnginePath(movie), false, 0, &platform::soundMixer);
    if (!playback) {
      state.SkipWithError("the movie did not open");
      return;
    }
    std::vector<uint8_t> picture(size_t(playback->Width()) * size_t(playback->Height()) * 4);
    PlayAndCompare(state, movie, [&](PlayFigures& figures) {
      if (playback->Ended()) {
        playback.reset();
        return false;
      }
      if (playback->Present(picture.data(), playback->Width() * 4)) {
        ++figures.shown;
        figures.Shown(playback->LastLatenessMs());
      }
      return true;
    });
  }
  platform::soundMixer.Close();
}
BENCHMARK(BM_MoviePlayback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoviePlaybackToTexture(benchmark::State& state) {
  const std::string movie = Movie();
  if (movie.empty()) {
    state.SkipWithError("the ffmpeg program could not make the movie");
    return;
  }
  platform::HWND window = OpenGameDevice(state);
  if (window == nullptr) return;
  platform::soundMixer.Open(platform::PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual);
  g_layerControl.Reset();
  GDShow show;
  show.SetTargets(g_graSystem.GetDevice(), &g_layerControl);
  for (auto _ : state) {
    if (!show.Play(platform::EnginePath(movie).c_str(), 0)) {
      state.SkipWithError("the movie did not open");
      break;
    }
    PlayAndCompare(state, movie, [&](PlayFigures& figures) {
      const int64_t shownBefore = show.PicturesShown();
      if (show.Poll() == 0) return false;
      if (show.PicturesShown() != shownBefore) {
        ++figures.shown;
        figures.Shown(show.Playback()->LastLatenessMs());
      }
      return true;
    });
  }
  show.Stop(0);
  g_layerControl.Reset();
  platform::soundMixer.Close();
  g_graSystem.Release();
  platform::DestroyWindow(window);
  platform::ShutdownVideo();
}
BENCHMARK(BM_MoviePlaybackToTexture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoviePictureDrawn(benchmark::State& state) {
  platform::HWND window = OpenGameDevice(state);
  if (window == nullptr) return;
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  const uint32_t usage = state.range(0) == 1 ? platform::USAGE_DYNAMIC : 0;
  auto picture = device->CreateTexture(1280, 720, 1, usage, platform::Pool::Managed);
  device->SetRenderState(platform::RenderState::MagFilter, platform::FILTER_LINEAR);
  device->SetRenderState(platform::RenderState::MinFilter, platform::FILTER_LINEAR);
  std::vector<uint8_t> row(1280 * 4, 0x80);
  const double cpuStart = ProcessCpuSeconds();
  int64_t frames = 0;
  for (auto _ : state) {
    row[0] = uint8_t(frames);  // a changed texture: the frame is drawn again
    picture->WriteRows(0, 1, row.data(), int(row.size()));
    device->BeginScene();
    device->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const platform::TLVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                        {1279.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                        {1279.5f, 719.5f, 0, 1, 0xFFFFFFFF, 1, 1},
                                        {-0.5f, 719.5f, 0, 1, 0xFFFFFFFF, 0, 1}};
    device->DrawQuad(picture.get(), quad);
    device->EndScene();
    int width = 0, height = 0;
    benchmark::DoNotOptimize(device->ReadBackBuffer(&width, &height).data());
    ++frames;
  }
  state.counters["cpu_ms_per_frame"] = (ProcessCpuSeconds() - cpuStart) * 1000 / double(frames);
  picture.reset();
  g_graSystem.Release();
  platform::DestroyWindow(window);
  platform::ShutdownVideo();
}
BENCHMARK(BM_MoviePictureDrawn)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_VoiceStart(benchmark::State& state) {
  const fs::path folder = Folder() / "game";
  fs::create_directories(folder / "voice");
  std::vector<int16_t> samples(size_t(44100) * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(8000 * std::sin(double(i) * 0.05));
  {
    const std::string eog = soundencode::Eog(soundencode::Ogg(samples, 1, 44100), uint32_t(samples.size() * 2));
    std::ofstream(folder / "voice" / "benchvoa.eog", std::ios::binary).write(eog.data(), std::streamsize(eog.size()));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MOSysMain sys;
  sys.SetExeFolder((platform::EnginePath(folder.string()) + "\\").c_str());
  g_sysConfig.Record().SetMasterVolume(100);
  g_sysConfig.Record().SetVoiceVolume(100);
  for (int c = 0; c < 10; ++c) g_sysConfig.Record().SetCharacterVoiceVolume(c, 100);
  sys.SetupVoice();
  for (auto _ : state) {
    sys.PlayVoice("benchvoa", 0);
    benchmark::DoNotOptimize(sys.IsVoicePlaying());
    state.PauseTiming();
    sys.StopVoice();
    state.ResumeTiming();
  }
  sys.Shutdown();
}
BENCHMARK(BM_VoiceStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
