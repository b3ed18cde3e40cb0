/*
 * Connects the draw effects to the save record, the definitions, the picture pack, the motion
 * player factory and the lip sync, and takes these connections away again at the end. While
 * running, the effects call back into the small functions here for poses and motion files, and
 * mouth values travel from the lip sync through one shared target to a layer's player.
 */
#include "app/SceneStartup.h"

#include "app/CharacterPlayers.h"

#include "base/GFileMem.h"
#include "core/MOStage.h"
#include "graphics/MOSysDrawEffect.h"
#include "script/MOSceSystem.h"
#include "shell/LipSync.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"

namespace {

// The voices' mouth values reach the "face_talk" variable of the speaking slot's player.
class SlotLipSync final : public LipSyncTarget {
 public:
  bool HasPlayer(int32_t layer) override { return g_drawEffect.HasLayerPlayer(layer); }
  void SetFaceTalk(int32_t layer, float value) override {
    g_drawEffect.SetEmoteVariables(layer, {{"face_talk", value}}, 0, 0);
  }
};

// A wait pose of the definitions by name, as the slots play it.
bool LookUpWaitPose(const std::string& name, std::vector<EmotePatternItem>* items) {
  const EmoteWaitPose* pose = g_sceSystem.WaitPose(g_sceSystem.WaitPoseIndex(name));
  // An unknown pose returns before the clear, so the caller's items stay as they were.
  if (pose == nullptr) return false;
  items->clear();
  for (const EmoteWaitVariable& v : pose->variables) items->push_back({v.name, v.first, v.second});
  return true;
}

// Motion files packed in the picture pack.
bool ReadPackedMotionFile(const std::string& name, std::vector<uint8_t>* bytes) {
  GFileMem memory;
  // A read that succeeds but leaves no buffer also counts as failed, so no null pointer reaches
  // the copy below.
  if (!g_sysMain.ReadPictureEntry(name.c_str(), &memory) || memory.GetBuffer() == nullptr) return false;
  bytes->assign(memory.GetBuffer(), memory.GetBuffer() + memory.GetMemSize());
  return true;
}

}  // namespace

LipSyncTarget& SlotLipSyncTarget() {
  // Made at the first call and kept until the program exits, so the pointer given to the lip sync
  // stays valid.
  static SlotLipSync target;
  return target;
}

void StartDrawEffects() {
  g_drawEffect.Reset();
  g_drawEffect.SetSaveData(&g_sysSave.Live());
  g_drawEffect.SetSkipModeQuery([] {
    MOStage* play = g_sysMain.GetStage(kStatePlay);
    // Without a play stage the answer is no skipping.
    return play != nullptr && play->GetSubState() == kSubStateSkip;
  });
  g_drawEffect.SetEmoteScale(g_sceSystem.SizeFactor());
  g_drawEffect.SetCharacterOffsets(g_sceSystem.CharacterOffsets());
  g_drawEffect.SetPatternLookup(LookUpWaitPose);
  g_drawEffect.SetPackReader(ReadPackedMotionFile);
  g_drawEffect.SetPlayerFactory(MakeMotionCharacter);
  g_sysMain.GetLipSync().SetTarget(&SlotLipSyncTarget());
}

void StopDrawEffects() {
  // Running lip syncs end while their target is still set; the target goes before the reset.
  g_sysMain.GetLipSync().EndAll();
  g_sysMain.GetLipSync().SetTarget(nullptr);
  g_drawEffect.Reset();
  g_drawEffect.SetPlayerFactory(nullptr);
  g_drawEffect.SetPackReader(nullptr);
  g_drawEffect.SetPatternLookup(nullptr);
  g_drawEffect.SetSkipModeQuery(nullptr);
  g_drawEffect.SetSaveData(nullptr);
}
