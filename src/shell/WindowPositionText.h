#pragma once
// A window's lines in the window-position text: its key ("WINDDW:" the game window) and a
// decimal number, the left edge and, on the line after it, the top edge.
#include <cstdint>

#include "base/GFileText.h"

constexpr const char kGameWindowKey[] = "WINDDW:";

// True, with the number, when the line is exactly the key and a decimal number.
bool ParseWindowPositionLine(const char* line, int32_t* value, const char* key = kGameWindowKey);
// Reads lines (at most 200 bytes each) from the text's position: the first well-formed line
// gives the left edge, the line right after it the top edge (0 when that line is not
// well-formed). False, with nothing set, when no line gives a left edge.
bool ReadWindowPosition(GFileText& text, int32_t* left, int32_t* top, const char* key = kGameWindowKey);
