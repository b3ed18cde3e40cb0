// Animated characters, headless (SDL offscreen video, Mesa's llvmpipe).
//   BM_FiveCharacters: five characters of 30 parts, every variable moving, each frame
//     progress + render of each into its own 2048 x 2048 target (as the character slots do).
//     Timed: the engine's work (variables set, progress and render: the quads handed to the
//     device); counters: the device's work of the frame (target switches, clears, the flush of
//     the quads to the driver and llvmpipe's drawing) and driver draw calls per character.
//   BM_ReadFile / BM_ReadAndParse / BM_ReadAndLoad: a motion file of about 2 MB read alone,
//     read and checked, read and made into a player (atlas uploaded); ratios against reading.
// Run: tools/bench bench_emote
// links: miravell_emote miravell_platform_window
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "emote/EmoteDriver.h"
#include "emote/MotionModel.h"
#include "platform/window.h"
#include "ratio_reporter.h"

namespace {

const char* const kVariables[] = {"face_talk", "face_eye_LR", "face_eye_UD", "face_mouth", "body_UD",
                                  "body_LR",   "head_UD",     "head_LR",     "head_slant"};

// A puppet of 30 parts in a tree (each part's parent a few parts above), frames of 48 x 48
// cut from an atlas of the given side, every variable bound to three parts.
emote::MotionModel ThirtyParts(uint32_t atlasSide) {
  emote::MotionModel m;
  m.atlasWidth = m.atlasHeight = atlasSide;
  m.pixels.resize(size_t(atlasSide) * atlasSide * 4);
  uint32_t seed = 12345;
  for (uint8_t& b : m.pixels) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  uint32_t perRow = atlasSide / 50;
  for (uint32_t i = 0; i < 40; ++i) m.frames.push_back({(i % perRow) * 50, (i / perRow) * 50, 48, 48});
  for (int i = 0; i < 30; ++i) {
    emote::Part p;
    p.name = "part" + std::to_string(i);
    p.parent = i == 0 ? -1 : (i - 1) / 3;
    p.firstFrame = static_cast<uint32_t>(i);
    p.frameCount = i == 29 ? 11 : 1;  // the mouth: frames 29-39
    p.pivotX = p.pivotY = 24;
    p.x = static_cast<float>((i % 5) * 12 - 24), p.y = static_cast<float>(-(i % 7) * 10);
    p.drawOrder = i % 4;
    m.parts.push_back(p);
  }
  for (const char* name : kVariables) m.variables.push_back({name, 0, 0});
  m.variables.push_back({"blink", 0, 250});
  for (uint32_t v = 0; v < m.variables.size(); ++v)
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t part = (v * 3 + k) % 30;
      emote::Property property = v == 0 ? emote::Property::Frame : static_cast<emote::Property>(k % 3);
      if (v == 0) part = 29;
      m.bindings.push_back({v, part, property, static_cast<uint32_t>(m.keys.size()), 3});
      m.keys.push_back({-10, -6});
      m.keys.push_back({0, 0});
      m.keys.push_back({10, 6});
    }
  return m;
}

std::vector<uint8_t> Bytes(const emote::MotionModel& model) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!emote::WriteMotion(model, &bytes, &error)) std::fprintf(stderr, "bench: %s\n", error.c_str()), std::abort();
  return bytes;
}

// The device of a hidden game window, for the length of one benchmark.
class Headless {
 public:
  explicit Headless(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!platform::InitVideo(&error)) {
      state.SkipWithError(("no display: " + error).c_str());
      return;
    }
    window_ = platform::CreateGameWindow("bench", 1280, 720, nullptr);
    if (window_ != nullptr) device_ = platform::CreateGraphicsDevice(window_, platform::PresentParameters{}, &error);
    if (!device_) state.SkipWithError(("no OpenGL 3.3 device: " + error).c_str());
  }
  ~Headless() {
    device_.reset();
    if (window_ != nullptr) platform::DestroyWindow(window_);
    platform::ShutdownVideo();
  }
  platform::GraphicsDevice* Device() { return device_.get(); }

 private:
  platform::HWND window_ = nullptr;
  std::unique_ptr<platform::GraphicsDevice> device_;
};

void BM_FiveCharacters(benchmark::State& state) {
  Headless headless(state);
  platform::GraphicsDevice* device = headless.Device();
  if (device == nullptr) return;
  using platform::RenderState;
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
  device->SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
  auto driver = emote::EmoteCreate({device, 0, 0});
  std::vector<uint8_t> bytes = Bytes(ThirtyParts(512));
  std::vector<emote::EmotePlayerPtr> players;
  std::vector<std::unique_ptr<platform::Texture>> targets;
  for (int i = 0; i < 5; ++i) {
    players.emplace_back(driver->LoadPlayer(bytes.data(), bytes.size()));
    players.back()->SetCoord(static_cast<float>(i * 240 - 480), 0, 0, 0);
    targets.push_back(device->CreateTexture(2048, 2048, 1, platform::USAGE_RENDERTARGET, platform::Pool::Default));
  }
  uint64_t drawCalls = 0;
  double deviceSeconds = 0;
  int frame = 0;
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  for (auto _ : state) {
    device->BeginScene();
    uint64_t callsBefore = device->DrawCallCount();
    double engineSeconds = 0;
    for (size_t i = 0; i < players.size(); ++i) {
      // The slot's part: its target chosen and cleared (device work, counted apart).
      auto start = Clock::now();
      device->SetRenderTarget(targets[i].get());
      device->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0, 1, 0);
      auto cleared = Clock::now();
      emote::IEmotePlayer& player = *players[i];
      if (frame % 30 == 0)  // every variable heads somewhere new, over 30 frames
        for (const char* name : kVariables)
          player.SetVariable(name, static_cast<float>((frame / 30 + static_cast<int>(i)) % 21 - 10), 30, 3);
      player.Progress(1);
      player.Render();
      auto rendered = Clock::now();
      engineSeconds += seconds(cleared, rendered);
      deviceSeconds += seconds(start, cleared);
    }
    auto flushStart = Clock::now();
    device->SetRenderTarget(nullptr);
    device->EndScene();
    deviceSeconds += seconds(flushStart, Clock::now());
    drawCalls += device->DrawCallCount() - callsBefore;
    state.SetIterationTime(engineSeconds);
    ++frame;
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls_per_character"] = static_cast<double>(drawCalls) / frames / 5;
  state.counters["device_us"] = deviceSeconds * 1e6 / frames;
}

// About 2 MB: an atlas of 720 x 720.
const std::string& TwoMegabyteFile() {
  static const std::string path = [] {
    std::string p = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/bench_emote.psb");
    std::vector<uint8_t> bytes = Bytes(ThirtyParts(720));
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
  }();
  return path;
}

// The whole file in one read of its size.
std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void BM_ReadFile(benchmark::State& state) {
  const std::string& path = TwoMegabyteFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWhole(path));
  state.counters["bytes"] = static_cast<double>(ReadWhole(path).size());
}

void BM_ReadAndParse(benchmark::State& state) {
  const std::string& path = TwoMegabyteFile();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = ReadWhole(path);
    emote::MotionModel model;
    if (!emote::ParseMotion(bytes.data(), bytes.size(), &model, nullptr)) state.SkipWithError("unreadable");
    benchmark::DoNotOptimize(model);
  }
}

void BM_ReadAndLoad(benchmark::State& state) {
  Headless headless(state);
  if (headless.Device() == nullptr) return;
  auto driver = emote::EmoteCreate({headless.Device(), 0, 0});
  const std::string& path = TwoMegabyteFile();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = ReadWhole(path);
    emote::EmotePlayerPtr player(driver->LoadPlayer(bytes.data(), bytes.size()));
    if (!player) state.SkipWithError("no player");
  }
}

BENCHMARK(BM_FiveCharacters)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_ReadFile"); }
