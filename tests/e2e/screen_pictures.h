#pragma once
// Reading back the pictures a whole-program run saved with the automation verb "shot": the lit
// letters of the message window, lines of text, and the pixels two pictures differ in.
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace e2e {

// The picture of a PNG file; empty (0 x 0) when it cannot be read.
platform::DecodedPicture ReadPicture(const std::string& path);

// Bright pixels (white letters) inside a rectangle; -1 for a picture that could not be read
// or that is smaller than the rectangle.
int BrightPixels(const std::string& path, int left, int top, int right, int bottom);
// Bright pixels of the message window's text rows under the name line, left of the cursor.
int LitTextPixels(const std::string& path);
// Where those bright pixels are: one flag per pixel of the text rows (empty when unreadable).
std::vector<bool> LitTextMask(const std::string& path);

// A run of rows holding bright pixels (a line of text) inside a rectangle: its rows and the
// columns of its leftmost and rightmost bright pixels.
struct TextBand {
  int top, bottom, left, right;
};
// The bands from top to bottom; none for a picture that could not be read.
std::vector<TextBand> TextBands(const std::string& path, int left, int top, int right, int bottom);

// Pixels that differ between two pictures inside a rectangle; -1 when one could not be read.
int Differences(const std::string& a, const std::string& b, int left, int top, int right, int bottom);

}  // namespace e2e
