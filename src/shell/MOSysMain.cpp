#include "shell/MOSysMain.h"

#include "platform/host.h"
#include "platform/sjis.h"
#include "platform/window.h"
#include "shell/AutomationConditions.h"

MOSysMain g_sysMain;

namespace {

// "Miravell - 体験版02 -": the window title, also the window's class name.
constexpr const char kTitle[] = "Miravell - \x91\xcc\x8c\xb1\x94\xc5" "02 -";
constexpr const char kInstallDiscLabel[] = "KV9T";
constexpr const char kVoicePackName[] = "orvo_wave.pck";

// The folder part of an engine path, with its trailing backslash; empty without one. A '\'
// that is the second byte of a double-byte character is part of a name.
GString FolderOf(const std::string& path) {
  size_t cut = sjis::LastSeparator(path);
  return GString(cut == std::string::npos ? "" : path.substr(0, cut + 1).c_str());
}

}  // namespace

MOSysMain::~MOSysMain() = default;

void MOSysMain::Initialize(const std::string& commandLine, StageFactory makeStage) {
  commandLine_ = commandLine;
  width_ = 1280;
  height_ = 720;
  title_.Assign(kTitle);
  discLabel_.Assign(kInstallDiscLabel);
  voicePackName_.Assign(kVoicePackName);
  exeFolder_ = FolderOf(platform::ModuleFileName());
  BuildStageTable(makeStage);
  OpenPicturePack(std::string(exeFolder_.GetText()) + "cg\\psbpack.dat");
  // Automated runs wait on the screen states through these conditions.
  platform::SetAutomationCondition(EngineConditionHolds);
}

void MOSysMain::BuildStageTable(StageFactory makeStage) {
  for (int32_t state = 0; state < kStateCount; ++state) SetStage(state, makeStage ? makeStage(state) : nullptr);
  // The new table starts at the logo, with no change asked for by the stages it replaced.
  state_ = kStateLogo;
  changePending_ = false;
}

void MOSysMain::SetStage(int32_t state, std::unique_ptr<MOStage> stage) {
  if (state < 0 || state >= kStateCount) return;
  auto& slot = stages_[static_cast<size_t>(state)];
  slot = std::move(stage);
  if (slot) slot->Create();
}

MOStage* MOSysMain::GetStage(int32_t state) const {
  if (state < 0 || state >= kStateCount) return nullptr;
  return stages_[static_cast<size_t>(state)].get();
}

void MOSysMain::Shutdown() {
  commandLine_.clear();
  lipSync_.EndAll();
  sound_.Release();
  for (auto& stage : stages_) stage.reset();
}
