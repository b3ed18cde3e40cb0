// A message from markup to glyph layers, headless (SDL offscreen video, Mesa's llvmpipe):
// a name and three lines of 90 Japanese characters with one ruby, laid out as the message
// window does (shadows, letter fades at text speed 30). Warm: every glyph already rendered
// once; cold: the glyph cache emptied before each layout (fonts stay open). Timed:
// ParseTextMarkup and LayoutText (font textures taken, filled and uploaded); clearing the
// previous text (two group scans of the layer table) is measured apart. Counters: glyphs rendered per layout, and the driver draw calls of one frame
// that shows the whole text. Run: tools/bench bench_text
// links: miravell_graphics miravell_test_support
#include <benchmark/benchmark.h>

#include "game_device.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/window.h"
#include "support/cp932.h"

namespace {

// "　" + name, "@m", then 90 characters (one ruby base pair among them) for three lines of
// the 898-pixel message width.
std::string Message() {
  std::string body =
      "今日は朝から雨が降っていて、窓の外の景色はすっかり灰色に染まっていた。"
      "彼女は静かに本を閉じると、@[紅茶:こうちゃ]の入ったカップを手に取り、"
      "遠くの山並みを眺めながら小さくため息をついた。また明日";
  return testsupport::Sjis("　アリス@m" + body);
}

struct Screen {
  platform::HWND window = nullptr;
  bool Open(benchmark::State& state) {
    window = OpenGameDevice(state);
    if (window == nullptr) return false;
    g_layerControl.Reset();
    return true;
  }
  ~Screen() {
    g_fontControl.Reset();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
    if (window) platform::DestroyWindow(window);
    platform::ShutdownVideo();
  }
};

void ClearMessage() {
  g_fontControl.ClearTextGroup(0);
  g_fontControl.ClearTextGroup(1);
}

void ShowMessage(const std::string& markup) {
  TextStyle style;
  MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, 172, 558, 500, 100, 0, 16, 30, 30, 2);
  TextLayoutOptions options;
  options.maxLineWidth = 898;
  options.baseLayerId = 3500;
  options.fontWidth = 15;
  options.fontHeight = 30;
  options.allowHanging = true;
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(markup, &parsed, 30);
  g_fontControl.LayoutText(style, &parsed, options);
}

void RunLayouts(benchmark::State& state, bool cold) {
  Screen screen;
  if (!screen.Open(state)) return;
  SettingsRecord settings;
  settings.SetTextSpeed(30);
  g_fontControl.SetSettings(&settings);
  std::string markup = Message();
  ShowMessage(markup);  // opens the fonts and fills the cache
  uint64_t renderedBefore = g_textureControl.Glyphs().RenderedCount();
  double clearSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    ClearMessage();
    clearSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (cold) g_textureControl.Glyphs().ForgetGlyphs();
    state.ResumeTiming();
    ShowMessage(markup);
  }
  state.counters["clear_previous_us"] = clearSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["glyphs_rendered_per_layout"] =
      static_cast<double>(g_textureControl.Glyphs().RenderedCount() - renderedBefore) /
      static_cast<double>(state.iterations());
  // One frame once every glyph has faded in.
  for (int32_t id = 0; id < kLayerCount; ++id) {
    LayerInfo* layer = g_layerControl.GetLayer(id);
    if (layer->inUse && (layer->group == 0 || layer->group == 1)) {
      layer->flags = 0;
      layer->visible = 1;
    }
  }
  g_graSystem.BeginFrame();
  uint64_t before = g_graSystem.GetDevice()->DrawCallCount();
  g_layerControl.DrawFrame();
  g_graSystem.GetDevice()->EndScene();
  state.counters["draw_calls_per_frame"] = static_cast<double>(g_graSystem.GetDevice()->DrawCallCount() - before);
  int32_t glyphLayers = 0;
  for (int32_t id = 3500; id < 4400; ++id) glyphLayers += g_layerControl.GetLayer(id)->inUse;
  state.counters["text_layers"] = glyphLayers;
}

void BM_MessageWarm(benchmark::State& state) { RunLayouts(state, false); }
void BM_MessageCold(benchmark::State& state) { RunLayouts(state, true); }

BENCHMARK(BM_MessageWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MessageCold)->Unit(benchmark::kMicrosecond);

}  // namespace
