#pragma once
// The map screen.
#include "stages/MOStageMenu.h"

class MOStageMap final : public MOStageMenu {};
