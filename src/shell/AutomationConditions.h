#pragma once
// What automated whole-program runs can wait for ("until WHAT N" lines): "state N" the screen
// state in force, "mode N" the current screen's mode, "substate N" the play screen's sub-state
// while the play screen is current.
#include <string>

bool EngineConditionHolds(const std::string& what, int value);
