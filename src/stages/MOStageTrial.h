#pragma once
// The title menu.
#include "stages/MOStageMenu.h"

class MOStageTrial final : public MOStageMenu {};
