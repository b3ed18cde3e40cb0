#pragma once
// The display side of the user interface (MOUserInterface, DisplayMode.cpp): the names the
// desktop check and the black cover of a window / full-screen switch share with the shell,
// which fades the cover out again after the switch.
#include <cstdint>
#include <functional>
#include <string>

using DisplayMessageBox = std::function<void(const std::string& text, const std::string& caption, uint32_t flags)>;

// Display states.
constexpr int32_t kDisplayWindow = 0, kDisplayFullScreen = 1;
// Layer group of the cover, and how long it takes to fade in (and out after the switch).
constexpr int32_t kScreenCoverGroup = 106;
constexpr uint32_t kScreenCoverFadeMs = 400;
