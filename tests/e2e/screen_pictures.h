#pragma once
// Reading the pictures an engine run saved ("shot" lines): the lit letters of the message
// window and the pixels two pictures differ in.
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace e2e {

// A saved picture (empty when it cannot be read).
platform::DecodedPicture ReadPicture(const std::string& path);
// Bright pixels (the white letters) of the text rows under the name line, left of the cursor;
// -1 for a picture that could not be read.
int LitTextPixels(const std::string& path);
// Where those bright pixels are: one flag per pixel of the text rows (empty when unreadable).
std::vector<bool> LitTextMask(const std::string& path);
// Pixels that differ between two pictures inside a rectangle; -1 when one could not be read.
int Differences(const std::string& a, const std::string& b, int left, int top, int right, int bottom);

}  // namespace e2e
