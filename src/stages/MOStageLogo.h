#pragma once
// The logo screen.
#include "stages/MOStageMenu.h"

class MOStageLogo final : public MOStageMenu {};
