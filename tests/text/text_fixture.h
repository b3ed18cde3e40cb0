/*
 * Connects the global message window, choice list and control table to each other and to objects
 * owned by the test. The hooks capture the fixture and read its stage, settings and save state
 * when called, so a test can change those members between two calls. Voice requests and region
 * clears are recorded in members instead of being carried out. The globals outlive each test, so
 * SetUp resets them before connecting them and TearDown disconnects them before the fixture's
 * members are destroyed.
 */
#pragma once
// The message window and the choice list over the fake device: the control table's global
// on a fake input side, the window's pictures in a temporary game folder, and settings and a
// save state of the test's own.
#include <memory>
#include <vector>

#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"
#include "graphics/MOFontControl.h"
#include "graphics/ui_controls_fixture.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace texttest {

// Sub-state and mode are plain fields, so a test sets them directly and the next query through the
// currentStage hook returns the new value.
class StageWithSubState final : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  int32_t GetSubState() override { return subState; }
  int32_t GetMode() override { return mode; }
  int32_t subState = kSubStateMessageWait;
  int32_t mode = kPlayModeRunning;
};

class MessageWindowTest : public testsupport::UIControls {
 protected:
  void SetUp() override {
    UIControls::SetUp();
    g_userInterface.SetInput(&input_);
    g_fontControl.Reset();
    settings_ = std::make_unique<SettingsRecord>();
    live_ = std::make_unique<LiveRecord>();
    // Tests rely on these two values: speed 0 gives letter by letter display, and 200 is the
    // opacity expected on the window layers.
    settings_->SetTextSpeed(0);
    settings_->SetWindowOpacity(200);
    g_fontControl.SetSettings(settings_.get());
    Sheet("spMessageWindow", 1024, 410);
    Sheet("spMessageWindowButton", 512, 140);
    Sheet("spSelect", 1026, 280);
    Sheet("spBackLog", 1280, 720);
    Sheet("spBackLogButton", 300, 920);
    MessageWindowHooks hooks;
    hooks.currentStage = [this] { return &stage_; };
    hooks.settings = [this]() -> const SettingsRecord* { return settings_.get(); };
    hooks.live = [this]() -> const LiveRecord* { return live_.get(); };
    hooks.choicesShown = [] { return g_sysSelect.IsShown(); };
    // The check matters because this hook may be called on any redraw, also when no choice list is
    // up.
    hooks.redrawChoices = [] {
      if (g_sysSelect.IsShown()) g_sysSelect.ShowChoices();
    };
    hooks.clearInputRegions = [this] { ++regionClears_; };
    hooks.playVoice = [this](const std::string& voice) { voices_.push_back(voice); };
    g_sysMessage.Reset();
    g_sysMessage.SetHooks(std::move(hooks));
    g_sysSelect.SetCounts(-1, -1);
    g_sysSelect.SetSettings(settings_.get());
    g_sysSelect.SetMessageWindow(&g_sysMessage);
  }
  void TearDown() override {
    g_sysSelect.SetCounts(-1, -1);
    g_sysSelect.SetSettings(nullptr);
    g_sysSelect.SetMessageWindow(nullptr);
    g_sysMessage.Reset();
    // The old hooks hold this fixture's address, so they must not stay in the global window after
    // the test.
    g_sysMessage.SetHooks({});
    g_userInterface.FreeAllButtons();
    g_userInterface.SetInput(nullptr);
    g_fontControl.Reset();
    UIControls::TearDown();
  }
  // The ids of the controls in use, in table order.
  static std::vector<int32_t> ControlIds() {
    std::vector<int32_t> ids;
    // Part entries are skipped, so the list holds only the ids of whole controls.
    for (int32_t i = 0; i < g_userInterface.Count(); ++i)
      if (g_userInterface.Entry(i).inUse && !g_userInterface.Entry(i).isPart) ids.push_back(g_userInterface.Entry(i).id);
    return ids;
  }

  StageWithSubState stage_;
  std::unique_ptr<SettingsRecord> settings_;
  std::unique_ptr<LiveRecord> live_;
  int regionClears_ = 0;
  // Names passed to the playVoice hook, in call order.
  std::vector<std::string> voices_;
};

}  // namespace texttest
