#pragma once
// The backgrounds a scenario shows before its first message, for reading them ahead while
// the program starts.
#include <string>
#include <vector>

#include "script/ScriptImage.h"

namespace script {

// Names given to CgFull from the first record on, in order, up to the first message, jump or
// end (what follows depends on the player), and at most `limit` of them.
std::vector<std::string> PicturesBeforeFirstMessage(const ScriptImage& image, size_t limit);

}  // namespace script
