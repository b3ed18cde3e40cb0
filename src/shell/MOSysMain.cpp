#include "shell/MOSysMain.h"

#include "platform/host.h"
#include "platform/sjis.h"
#include "stages/StageTable.h"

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

void MOSysMain::Initialize(const std::string& commandLine) {
  commandLine_ = commandLine;
  width_ = 1280;
  height_ = 720;
  title_.Assign(kTitle);
  discLabel_.Assign(kInstallDiscLabel);
  voicePackName_.Assign(kVoicePackName);
  exeFolder_ = FolderOf(platform::ModuleFileName());
  BuildStageTable();
  picturePackPath_.Assign(exeFolder_);
  picturePackPath_.Append("cg\\psbpack.dat");
  picturePack_.OpenPack(picturePackPath_.GetText());  // a missing pack is not an error here
}

void MOSysMain::BuildStageTable() {
  for (int32_t state = 0; state < kStateCount; ++state) {
    stages_[state] = CreateStage(state);
    if (stages_[state]) stages_[state]->Create();
  }
  state_ = kStateLogo;
}

void MOSysMain::Shutdown() {
  commandLine_.clear();
  for (auto& stage : stages_) stage.reset();
}
