#pragma once
// The stage classes of the state numbers: logo 0, title 2, play 6, save 7, load 11,
// config 15, sound settings 19, map 34.
#include <cstdint>
#include <memory>

#include "core/MOStage.h"

// A new stage for the state, or null for a state without one.
std::unique_ptr<MOStage> CreateStage(int32_t state);
