#pragma once
// Leaving a stage for good (the play screen when the game ends or a game is loaded): the
// shell owns what a stage leaves behind on the shared layers and input.
class MOStage;

// The stage is finished: its pop-up layers go, it closes, the cursor is forgotten.
void FinishStage(MOStage& stage);
