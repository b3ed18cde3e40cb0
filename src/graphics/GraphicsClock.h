#pragma once
// The millisecond clock the layers and animations read (the multimedia timer), replaceable
// so that animations can be driven by a fake clock.
#include <cstdint>

uint32_t GraphicsNow();
// Replaces the clock; null restores the multimedia timer.
void SetGraphicsClock(uint32_t (*clock)());
