#pragma once
// The display side of the user interface: the start-up check that the desktop can hold the
// game screen, and the black cover that hides a switch between window and full screen (the
// switch fades it out again, group 106).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/host.h"

using DisplayMessageBox = std::function<void(const std::string& text, const std::string& caption, uint32_t flags)>;

// Layer group of the cover, and how long it takes to fade in (and out after the switch).
constexpr int32_t kScreenCoverGroup = 106;
constexpr uint32_t kScreenCoverFadeMs = 400;

// True when the desktop holds 1280 x 720; otherwise the player is told why the game cannot
// run (captioned with the window title) and the program must end.
bool CheckDisplay(platform::Size desktop, const std::string& windowTitle, const DisplayMessageBox& messageBox);
// The same for the real desktop and the platform's message box.
bool CheckDisplay(const std::string& windowTitle);

// Layer 2197 (group 106) covers the screen in black, fading in over 400 ms.
void CoverScreen();
