#pragma once
// The sound settings screen.
#include "stages/MOStageMenu.h"

class MOStageSound final : public MOStageMenu {};
