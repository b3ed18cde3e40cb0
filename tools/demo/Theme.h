#pragma once
// The demo's look: night blue panels with gold lines, shared by every sheet so the screens
// match, and the plate every button of the demo is drawn as.
#include <string>

#include "Canvas.h"

namespace demo::theme {

inline const Colour kNightTop = Rgb(0x1c2748, 0.90);
inline const Colour kNightBottom = Rgb(0x0a1024, 0.94);
inline const Colour kGold = Rgb(0xd9b970);
inline const Colour kPaleGold = Rgb(0xf6e7b8);
inline const Colour kTeal = Rgb(0x63c7da);
inline const Colour kInk = Rgb(0x1a1430);
inline const Colour kShadow = Rgb(0x000000, 0.55);

// The paint of a control in one of its looks: glassy night blue, lit gold when hovered,
// sunk darker gold when pressed.
struct LookPaint {
  Stops fill;
  Colour border, text, outline;
};
LookPaint PaintFor(Look look);

// A button plate in one of its looks: painted as above; its label in Japanese, centred (or from the left with an accent when leftAligned).
struct PlateLabel {
  std::string text;
  Face face = Face::Gothic;
  double size = 15;
  bool leftAligned = false;
};
void Plate(Canvas& canvas, Rect cell, Look look, double radius, const PlateLabel& label);

// The window panel's fill: the gradient the message window, its ends and the box share.
void PanelFill(Canvas& canvas, Rect area, double radius);

}  // namespace demo::theme
