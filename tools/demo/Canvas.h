#pragma once
// Drawing surface of the demo's pictures: a cairo image with the shapes, gradients and
// Japanese labels (pango with the IPA fonts) the sheets are made of, and its PNG bytes.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB with an alpha from 0 to 1.
Colour Rgb(uint32_t rgb, double alpha = 1.0);
Colour Mix(Colour from, Colour to, double t);

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  Rect Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  Rect Moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
  double CentreX() const { return x + w / 2; }
  double CentreY() const { return y + h / 2; }
};

using Stops = std::vector<std::pair<double, Colour>>;

enum class Face { Gothic, Mincho };
const char* FamilyName(Face face);
// True when pango can draw with this installed family.
bool FamilyInstalled(const char* family);

struct TextStyle {
  Face face = Face::Gothic;
  double size = 20;          // em size in pixels
  Colour fill = Rgb(0xffffff);
  Colour outline = Rgb(0, 0);  // alpha 0: no outline
  double outlineWidth = 0;
  Colour shadow = Rgb(0, 0);   // alpha 0: no shadow; drawn 2 px down and right
  double letterSpacing = 0;  // pixels between letters
  double maxWidth = 0;       // when above 0, the size shrinks until the ink fits
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() { return cr_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Path helpers (the path is left for the fill or stroke that follows).
  void RoundedRect(Rect r, double radius);
  void Diamond(double cx, double cy, double rx, double ry);

  void Fill(Colour c);
  void FillKeep(Colour c);
  void Stroke(Colour c, double width);
  // Fills the current path with a vertical (or, from x0 to x1, horizontal) gradient.
  void FillVertical(double y0, double y1, const Stops& stops, bool keep = false);
  void FillHorizontal(double x0, double x1, const Stops& stops, bool keep = false);
  void FillRadial(double cx, double cy, double radius, const Stops& stops, bool keep = false);
  // A soft glow: concentric translucent circles fading out.
  void Glow(double cx, double cy, double radius, Colour c);

  // Text centred on (cx, cy) by its ink; returns the ink width drawn.
  double Text(const std::string& utf8, double cx, double cy, const TextStyle& style);
  // Text with its ink's left edge at x, centred vertically on cy.
  double TextFrom(const std::string& utf8, double x, double cy, const TextStyle& style);

  std::vector<uint8_t> Png();

 private:
  double DrawText(const std::string& utf8, double x, double cy, bool centred, const TextStyle& style);

  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The sheet cell rule of the engine's buttons: three looks of one control, one under the
// other, 2 pixels apart.
enum class Look { Normal, Hover, Pressed };
inline double CellY(double srcY, double height, Look look) {
  return srcY + static_cast<int>(look) * (height + 2);
}

}  // namespace demo
