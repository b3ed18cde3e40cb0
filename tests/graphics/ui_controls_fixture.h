#pragma once
// A control table over the fake device, with picture sheets written to a temporary game
// folder and an input side whose regions, drag and cursor the test sees and sets.
#include <map>
#include <string>
#include <vector>

#include "graphics/MOUserInterface.h"
#include "graphics/layer_fixture.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "support/temp_dir.h"

namespace testsupport {

struct FakeUIInput : UIInputPort {
  struct Region {
    int32_t x, y, width, height;
    bool enabled;
  };
  void SetRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) override {
    regions[index] = Region{x, y, width, height, true};
  }
  void DisableRegion(int32_t index) override { regions[index].enabled = false; }
  bool IsDragging() const override { return dragging; }
  bool CursorPosition(int32_t* x, int32_t* y) const override {
    *x = cursorX, *y = cursorY;
    return true;
  }
  std::map<int32_t, Region> regions;
  bool dragging = false;
  int32_t cursorX = 0, cursorY = 0;
};

class UIControls : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    g_textureControl.SetMessageBoxHook([this](const std::string& text, const std::string&, uint32_t) {
      messages_.push_back(platform::Utf8FromCp932(text));
    });
    ui_ = std::make_unique<MOUserInterface>();
    ui_->SetInput(&input_);
  }
  void TearDown() override {
    ui_->FreeAllButtons();
    ui_.reset();
    g_textureControl.SetMessageBoxHook(nullptr);
    g_textureControl.SetGameFolder("");
    LayerFixture::TearDown();
  }
  // A sheet of w x h under cg\ whose texels are opaque and tell their position.
  void Sheet(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x >> 8), 255});
    std::string made = folder_.File("made.png");
    ASSERT_TRUE(platform::SavePicturePng(made, w, h, pixels.data(), w * 4));
    folder_.Write("cg/" + name + ".png", TempDir::Read(made));
  }
  // Source position of the layer that shows the entry.
  std::vector<uint32_t> Cut(int32_t layerId) const {
    const LayerInfo* layer = g_layerControl.GetLayer(layerId);
    return {layer->srcX, layer->srcY};
  }
  static ButtonParams Button(int32_t id, const std::string& picture, int32_t toggle = kPushButton,
                             int32_t radioGroup = -1) {
    ButtonParams b;
    b.id = id;
    b.x = 100 + 50 * id;
    b.y = 40;
    b.width = 40;
    b.height = 20;
    b.picture = picture;
    b.toggle = toggle;
    b.radioGroup = radioGroup;
    return b;
  }

  TempDir folder_;
  FakeUIInput input_;
  std::unique_ptr<MOUserInterface> ui_;
  std::vector<std::string> messages_;
};

}  // namespace testsupport
