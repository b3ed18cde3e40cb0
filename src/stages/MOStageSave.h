#pragma once
// The save screen.
#include "stages/MOStageMenu.h"

class MOStageSave final : public MOStageMenu {};
