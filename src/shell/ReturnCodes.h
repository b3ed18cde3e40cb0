#pragma once
// Return codes of state changes. A code names the screen being left (its state number); the
// menu screens that hand over to another menu screen use further codes that also name where
// they had been entered from: save 8 (from play), 9 (from 28), 10 (from the map); load 12,
// 13, 14 likewise; config 16 (play), 17 (title), 18 (map); sound settings 20, 21, 22.
#include <cstdint>

// The state number of the screen a code names, or -1.
int32_t ScreenOfReturnCode(int32_t code);
// The code the entered screen receives: where the screen being left had been entered from.
int32_t RemapReturnCode(int32_t code);
