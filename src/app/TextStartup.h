#pragma once
// The message window and the choice list joined to the shell: the current stage, the
// settings and save state, the input regions; the installed families become the font list.
#include <string>
#include <vector>

void StartMessageWindow(const std::vector<std::string>& families);
