#pragma once
// The hand-over of the definitions file's sprite-sheet animations to MOSysAnime: the
// start-up calls it once the definitions are loaded (MOSceSystem::AnimeDefinitions()).
#include <vector>

#include "graphics/MOSysAnime.h"
#include "script/AnimeDefinition.h"

// The animation as the definitions file stores it: seven numbers (origin, cell size, loop
// delay, loop random range, frame interval), the repeat count, the frame count, the frame
// list ended by -1, the kind.
AnimeDef AnimeDefFromDefinition(const script::AnimeDefinition& definition);

// Registers every definition with the sprite-sheet animation object.
void RegisterAnimeDefinitions(MOSysAnime& anime, const std::vector<script::AnimeDefinition>& definitions);
