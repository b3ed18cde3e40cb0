#pragma once
// One line of the window-position file.
#include <cstdint>

// True, with the number, when the line is exactly "WINDDW:" and a decimal number.
bool ParseWindowPositionLine(const char* line, int32_t* value);
