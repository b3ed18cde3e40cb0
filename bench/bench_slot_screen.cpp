// The save screen with ten used slots whose thumbnails are 864 x 486 PNG pictures: opening it
// (the page built, the picture of the slot under the cursor shown) and switching a page
// (the same on the next page), with the thumbnails decoded ahead on the screen's worker
// thread; against decoding one thumbnail on the main thread and ten of them (what a screen
// that decoded its page's pictures when drawing it would cost). Then a save from the screen
// (slot file written and synced, the thumbnail encoded and written) against a plain write
// and fsync of the same bytes.
// links: miravell_stages miravell_app miravell_test_support
//   build/bin/bench_slot_screen
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "base/GSecret.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/PictureFile.h"
#include "graphics/fake_device.h"
#include "plain_write.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "ratio_reporter.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/SaveThumbnails.h"
#include "stages/MOStageSLBase.h"
#include "stages/MOStageSave.h"
#include "stages/StageTable.h"
#include "support/temp_dir.h"

namespace {

constexpr int kThumbWidth = 864, kThumbHeight = 486;

// A picture with the detail of a game screen (gradients and fine noise), so that PNG does
// not compress it to nothing.
std::vector<uint8_t> ScreenLike(int width, int height, uint32_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 214013u + 2531011u;
      uint8_t noise = static_cast<uint8_t>((state >> 16) & 15);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / width + noise);
      p[1] = static_cast<uint8_t>(y * 255 / height + noise);
      p[2] = static_cast<uint8_t>((x + y + seed) & 255);
      p[3] = 255;
    }
  return pixels;
}

// The shell, the screens and a game folder with twenty used slots (pages 1 and 2) and their
// thumbnails, over a graphics device that keeps textures in memory.
class SlotScreenWorld {
 public:
  SlotScreenWorld() {
    folder_ = platform::EnginePath(dir_.Path()) + "\\";
    dir_.Write("cg/keep.txt", "x");
    for (const char* sheet : {"spSave", "spSaveButton"}) WritePicture(std::string("cg/") + sheet + ".png", 1024, 1024, 1);
    auto device = std::make_unique<testsupport::FakeDevice>();
    device->backBuffer = ScreenLike(1280, 720, 99);
    g_graSystem.AdoptDevice(std::move(device));
    g_textureControl.SetGameFolder(folder_);
    g_sysConfig.Initialize();
    g_sysConfig.SetFolder(folder_);
    g_sysMain.Initialize("", CreateStage);
    g_sysSave.SetFolder(folder_);
    g_saveThumbnails.SetGameFolder(folder_);
    g_sysSave.ResetGame();
    for (int32_t slot = 0; slot < 20; ++slot) {
      (void)g_sysSave.SaveSlot(slot);
      char name[40];
      std::snprintf(name, sizeof name, "cg/pSaveThumb%03d.png", slot);
      WritePicture(name, kThumbWidth, kThumbHeight, static_cast<uint32_t>(slot));
    }
    g_sysConfig.Record().SetLastSaveSlot(5);
    g_sysMain.SetState(kStatePlay);
    g_sysMain.RequestStateChange(kStateSave, kStatePlay, true);
    screen_ = static_cast<MOStageSLBase*>(g_sysMain.GetStage(kStateSave));
  }
  ~SlotScreenWorld() {
    g_saveThumbnails.Release();
    g_sysMain.Shutdown();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
  }
  void WritePicture(const std::string& name, int width, int height, uint32_t seed) {
    std::vector<uint8_t> pixels = ScreenLike(width, height, seed);
    (void)platform::SavePicturePng(dir_.File(name), width, height, pixels.data(), width * 4);
  }
  // A save screen as at the program's start: nothing decoded yet.
  void FreshScreen() {
    g_sysMain.SetStage(kStateSave, std::make_unique<MOStageSave>());
    screen_ = static_cast<MOStageSLBase*>(g_sysMain.GetStage(kStateSave));
    screen_->SetReturnCode(kStatePlay);
    forward_ = true;
  }
  // Waits until the worker has decoded the pictures of the page shown and its neighbours.
  void WaitForPrefetch(size_t count) {
    while (screen_->Thumbnails().Ready().size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The screen built afresh, then the picture of the slot under the cursor (row 0).
  void Open() {
    screen_->Request(kMenuModeEnter);
    screen_->Step();
  }
  void ShowFirstSlot(bool wait) { screen_->ShowThumbnail(MOStageSLBase::CurrentPage() * 10, wait); }
  // The wheel turns to the next page and back again on alternate calls (each a new code for
  // the repeat filter).
  void SwitchPage() {
    g_inputControl.ClearCode();
    screen_->OnInput(forward_ ? kInputWheelDown : kInputWheelUp);
    forward_ = !forward_;
  }
  MOStageSLBase* Screen() { return screen_; }
  const std::string& Folder() const { return folder_; }
  testsupport::TempDir& Dir() { return dir_; }

 private:
  testsupport::TempDir dir_;
  std::string folder_;
  MOStageSLBase* screen_ = nullptr;
  bool forward_ = true;
};


// The screen opened for the first time, the cursor on a slot: the page is built and the
// picture's decode runs on the worker, a later frame shows it (argument 0); or timed until
// the picture is on its layer (argument 1).
void BM_OpenSaveScreen(benchmark::State& state) {
  SlotScreenWorld world;
  for (auto _ : state) {
    state.PauseTiming();
    world.FreshScreen();
    state.ResumeTiming();
    world.Open();
    world.ShowFirstSlot(state.range(0) == 1);
  }
  if (MOStageSLBase::CurrentPage() != 0) state.SkipWithError("the screen did not open on page 1");
}
BENCHMARK(BM_OpenSaveScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A page switched, timed until its picture shows: once the screen has been open long enough
// for the worker to decode the neighbouring pages' pictures (argument 1: about a third of a
// second here), or at once after opening, before anything was decoded ahead (argument 0).
void BM_SwitchPage(benchmark::State& state) {
  SlotScreenWorld world;
  for (auto _ : state) {
    state.PauseTiming();
    world.FreshScreen();
    world.Open();
    if (state.range(0) == 1) world.WaitForPrefetch(20);
    state.ResumeTiming();
    world.SwitchPage();
    world.ShowFirstSlot(true);
  }
  if (MOStageSLBase::CurrentPage() != 1) state.SkipWithError("no page switched");
}
BENCHMARK(BM_SwitchPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_DecodeOneThumbnailOnTheMainThread(benchmark::State& state) {
  SlotScreenWorld world;
  for (auto _ : state) {
    platform::DecodedPicture picture;
    if (!LoadPictureFile(world.Folder(), "pSaveThumb003", &picture)) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(BM_DecodeOneThumbnailOnTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_DecodeTenThumbnailsOnTheMainThread(benchmark::State& state) {
  SlotScreenWorld world;
  for (auto _ : state) {
    for (int slot = 0; slot < 10; ++slot) {
      char name[32];
      std::snprintf(name, sizeof name, "pSaveThumb%03d", slot);
      platform::DecodedPicture picture;
      if (!LoadPictureFile(world.Folder(), name, &picture)) state.SkipWithError("no picture");
      benchmark::DoNotOptimize(picture.pixels.data());
    }
  }
}
BENCHMARK(BM_DecodeTenThumbnailsOnTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The save the screen does: the slot into the synced save file, the kept screen as PNG.
void BM_SaveFromTheScreen(benchmark::State& state) {
  SlotScreenWorld world;
  g_saveThumbnails.Capture();
  for (auto _ : state) {
    if (!g_sysSave.SaveSlot(30) || !g_saveThumbnails.Write(30)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFromTheScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same bytes (the enciphered save file and the thumbnail PNG) with a plain write and fsync.
void BM_PlainWriteAndSync(benchmark::State& state) {
  SlotScreenWorld world;
  g_saveThumbnails.Capture();
  if (!g_sysSave.SaveSlot(30) || !g_saveThumbnails.Write(30)) state.SkipWithError("save failed");
  std::vector<std::string> contents = {testsupport::TempDir::Read(world.Dir().File("orvo_save.dat")),
                                       testsupport::TempDir::Read(world.Dir().File("cg/pSaveThumb030.png"))};
  std::string path = world.Dir().File("plain.dat");
  for (auto _ : state) {
    for (const std::string& bytes : contents) PlainWriteAndSync(path, bytes.data(), bytes.size());
  }
}
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_PlainWriteAndSync"); }
