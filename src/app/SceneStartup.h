#pragma once
// Start-up and tear-down of the draw effects: the scene keeps the live record current, knows
// when the play screen skips, and gives its render targets back at the end.
void StartDrawEffects();
void StopDrawEffects();
