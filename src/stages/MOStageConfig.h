#pragma once
// The config screen.
#include "stages/MOStageMenu.h"

class MOStageConfig final : public MOStageMenu {};
