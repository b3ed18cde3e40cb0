#pragma once
// The load screen.
#include "stages/MOStageMenu.h"

class MOStageLoad final : public MOStageMenu {};
