/*
 * Asks the installed function for the time, or timeGetTime while none is set.
 */
#include "graphics/GraphicsClock.h"

#include "platform/host.h"

namespace {
uint32_t (*g_clock)() = nullptr;
}

uint32_t GraphicsNow() { return g_clock ? g_clock() : platform::timeGetTime(); }

void SetGraphicsClock(uint32_t (*clock)()) { g_clock = clock; }
