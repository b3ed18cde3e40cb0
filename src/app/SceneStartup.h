#pragma once
// Start-up and tear-down of the draw effects: the scene keeps the live record current, knows
// when the play screen skips, and gives its render targets back at the end.
class LipSyncTarget;

void StartDrawEffects();
void StopDrawEffects();
// Where the voices' mouth values go: "face_talk" of the motion player of a character layer.
LipSyncTarget& SlotLipSyncTarget();
