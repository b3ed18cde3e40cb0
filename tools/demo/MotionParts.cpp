// The parts of the demo's animated characters and of the logo motion, drawn as pictures named
// "mp_<motion>_<part>"; the descriptions in demo/motion put them together with miravell-motion.
// Sizes and pivots here and there go together: change both.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

struct CharacterLook {
  const char* name;
  Colour hair, hairShade, eyes, dress, dressShade, ribbon;
  bool longHair;
};

const Colour kSkin = Rgb(0xfbe3d2), kSkinShade = Rgb(0xeec3ae), kLine = Rgb(0x4a3040);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// 300 x 600: neck, shoulders and dress; the hips (the part's pivot) at (150, 250).
void Body(Canvas& c, const CharacterLook& look) {
  cairo_t* cr = c.Cr();
  cairo_rectangle(cr, 128, 0, 44, 60);
  c.Fill(kSkinShade);
  // Arms hanging beside the dress.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 150 + side * 88, 70);
    cairo_curve_to(cr, 150 + side * 125, 160, 150 + side * 128, 300, 150 + side * 118, 380);
    cairo_line_to(cr, 150 + side * 98, 380);
    cairo_curve_to(cr, 150 + side * 100, 300, 150 + side * 96, 170, 150 + side * 70, 90);
    cairo_close_path(cr);
    c.Fill(kSkin);
  }
  cairo_move_to(cr, 150, 40);
  cairo_curve_to(cr, 200, 40, 245, 50, 250, 95);
  cairo_line_to(cr, 232, 240);
  cairo_curve_to(cr, 250, 380, 280, 520, 296, 600);
  cairo_line_to(cr, 4, 600);
  cairo_curve_to(cr, 20, 520, 50, 380, 68, 240);
  cairo_line_to(cr, 50, 95);
  cairo_curve_to(cr, 55, 50, 100, 40, 150, 40);
  cairo_close_path(cr);
  c.FillHorizontal(0, 300, {{0, look.dressShade}, {0.35, look.dress}, {0.7, look.dress}, {1, look.dressShade}}, true);
  c.Stroke(kLine, 2);
  // Collar and ribbon.
  cairo_move_to(cr, 112, 44);
  cairo_line_to(cr, 150, 92);
  cairo_line_to(cr, 188, 44);
  c.Stroke(Rgb(0xffffff), 6);
  c.Diamond(130, 100, 18, 12);
  c.Fill(look.ribbon);
  c.Diamond(170, 100, 18, 12);
  c.Fill(look.ribbon);
  Ellipse(cr, 150, 100, 8, 8);
  c.Fill(look.ribbon);
  cairo_move_to(cr, 68, 240);
  cairo_line_to(cr, 232, 240);
  c.Stroke(look.dressShade, 8);
}

// 220 x 240: the face, chin near the bottom; the pivot (neck) at (110, 230).
void Head(Canvas& c, const CharacterLook&) {
  cairo_t* cr = c.Cr();
  for (int side : {-1, 1}) {
    Ellipse(cr, 110 + side * 84, 140, 14, 20);
    c.Fill(kSkinShade);
  }
  cairo_move_to(cr, 30, 120);
  cairo_curve_to(cr, 30, 40, 190, 40, 190, 120);
  cairo_curve_to(cr, 190, 180, 150, 226, 110, 228);
  cairo_curve_to(cr, 70, 226, 30, 180, 30, 120);
  cairo_close_path(cr);
  c.FillRadial(110, 120, 120, {{0, kSkin}, {0.8, kSkin}, {1, kSkinShade}}, true);
  c.Stroke(kLine, 2);
}

// 280 x 380: hair behind the head and shoulders; pivot (140, 230) on the head's pivot.
void HairBack(Canvas& c, const CharacterLook& look) {
  cairo_t* cr = c.Cr();
  double bottom = look.longHair ? 375 : 250;
  cairo_move_to(cr, 140, 6);
  cairo_curve_to(cr, 250, 6, 276, 90, 270, 180);
  cairo_curve_to(cr, 266, 260, 262, 320, 250, bottom);
  cairo_line_to(cr, 30, bottom);
  cairo_curve_to(cr, 18, 320, 14, 260, 10, 180);
  cairo_curve_to(cr, 4, 90, 30, 6, 140, 6);
  cairo_close_path(cr);
  c.FillVertical(0, bottom, {{0, look.hair}, {1, look.hairShade}}, true);
  c.Stroke(kLine, 2);
}

// 240 x 120: the fringe over the forehead; pivot (120, 0) at the head's top.
void HairFront(Canvas& c, const CharacterLook& look) {
  cairo_t* cr = c.Cr();
  cairo_move_to(cr, 6, 110);
  cairo_curve_to(cr, 0, 30, 60, 4, 120, 4);
  cairo_curve_to(cr, 180, 4, 240, 30, 234, 110);
  // Locks of the fringe, pointing down.
  const double tips[][2] = {{205, 70}, {180, 96}, {150, 62}, {122, 100}, {95, 64}, {66, 96}, {38, 70}};
  double x = 234;
  for (const auto& tip : tips) {
    cairo_line_to(cr, tip[0], tip[1]);
    x = tip[0] - 14;
    cairo_line_to(cr, x, 50);
  }
  cairo_close_path(cr);
  c.FillVertical(0, 110, {{0, look.hair}, {1, look.hairShade}}, true);
  c.Stroke(kLine, 2);
  Ellipse(cr, 80, 30, 26, 7);
  c.Fill(Rgb(0xffffff, 0.35));
}

// 150 x 44 eyes: open (whites with lashes), half closed, closed.
void Eyes(Canvas& c, double openness) {
  cairo_t* cr = c.Cr();
  for (int side : {-1, 1}) {
    double cx = 75 + side * 35, cy = 24;
    if (openness > 0) {
      Ellipse(cr, cx, cy, 17, 15 * openness);
      c.FillKeep(Rgb(0xffffff));
      c.Stroke(kLine, 1.5);
    }
    cairo_move_to(cr, cx - 19, cy - 14 * openness + 1);
    cairo_curve_to(cr, cx - 8, cy - 18 * openness - 1, cx + 8, cy - 18 * openness - 1, cx + 19, cy - 14 * openness + 1);
    c.Stroke(kLine, openness > 0 ? 3.5 : 3);
  }
}

// 16 x 20: one pupil with its highlight.
void Pupil(Canvas& c, const CharacterLook& look) {
  cairo_t* cr = c.Cr();
  Ellipse(cr, 8, 10, 7.5, 9.5);
  c.FillVertical(0, 20, {{0, kLine}, {0.6, look.eyes}, {1, look.eyes}});
  Ellipse(cr, 5, 6, 2.5, 2.5);
  c.Fill(Rgb(0xffffff));
}

// 150 x 16: the brows.
void Brows(Canvas& c, const CharacterLook& look) {
  for (int side : {-1, 1}) {
    cairo_move_to(c.Cr(), 75 + side * 52, 11);
    cairo_curve_to(c.Cr(), 75 + side * 42, 4, 75 + side * 26, 4, 75 + side * 18, 9);
    c.Stroke(look.hairShade, 3.5);
  }
}

// 40 x 26 mouths: a closed smile, then open wider and wider.
void Mouth(Canvas& c, int shape) {
  cairo_t* cr = c.Cr();
  if (shape == 0) {
    cairo_move_to(cr, 10, 10);
    cairo_curve_to(cr, 16, 17, 24, 17, 30, 10);
    c.Stroke(kLine, 2.5);
    return;
  }
  double h = 4 + shape * 3.5, w = 7 + shape * 2;
  Ellipse(cr, 20, 12, w, h);
  c.FillKeep(Rgb(0x9a3040));
  c.Stroke(kLine, 1.5);
  Ellipse(cr, 20, 12 + h * 0.5, w * 0.6, h * 0.35);
  c.Fill(Rgb(0xf08a8a));
}

// 160 x 24: blush on the cheeks.
void Blush(Canvas& c) {
  for (int side : {-1, 1}) c.Glow(80 + side * 55, 12, 22, Rgb(0xff7a8a, 0.7));
}

void AddCharacter(std::vector<Picture>& out, const CharacterLook& look, int version) {
  std::string prefix = std::string("mp_") + look.name + "_";
  auto add = [&](const std::string& part, int w, int h, std::function<void(Canvas&)> draw) {
    out.push_back({prefix + part, w, h, false, version, std::move(draw)});
  };
  add("body", 300, 600, [look](Canvas& c) { Body(c, look); });
  add("head", 220, 240, [look](Canvas& c) { Head(c, look); });
  add("hair_back", 280, 380, [look](Canvas& c) { HairBack(c, look); });
  add("hair_front", 240, 120, [look](Canvas& c) { HairFront(c, look); });
  add("eyes_open", 150, 44, [](Canvas& c) { Eyes(c, 1.0); });
  add("eyes_half", 150, 44, [](Canvas& c) { Eyes(c, 0.45); });
  add("eyes_closed", 150, 44, [](Canvas& c) { Eyes(c, 0); });
  add("pupil", 16, 20, [look](Canvas& c) { Pupil(c, look); });
  add("brows", 150, 16, [look](Canvas& c) { Brows(c, look); });
  for (int shape = 0; shape < 4; ++shape)
    add("mouth" + std::to_string(shape), 40, 26, [shape](Canvas& c) { Mouth(c, shape); });
  add("blush", 160, 24, [](Canvas& c) { Blush(c); });
}

// The logo motion's parts: a slowly turning ring, a glow, the name, a line under it, a star.
void AddLogo(std::vector<Picture>& out, int version) {
  auto add = [&](const std::string& part, int w, int h, std::function<void(Canvas&)> draw) {
    out.push_back({"mp_logo_" + part, w, h, false, version, std::move(draw)});
  };
  // Drawn at half size: the motion shows it twice as large (it is soft, so nothing is lost).
  add("glow", 380, 380, [](Canvas& c) { c.Glow(190, 190, 189, Rgb(0x63c7da, 0.55)); });
  add("ring", 640, 640, [](Canvas& c) {
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 320, 320, 290, 0, 2 * M_PI);
    c.Stroke(theme::kGold, 10);
    cairo_arc(cr, 320, 320, 262, 0, 2 * M_PI);
    c.Stroke(theme::kPaleGold, 3);
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      c.Diamond(320 + std::cos(a) * 290, 320 + std::sin(a) * 290, i % 3 == 0 ? 16 : 9, i % 3 == 0 ? 16 : 9);
      c.Fill(i % 3 == 0 ? theme::kPaleGold : theme::kGold);
    }
  });
  add("title", 1000, 220, [](Canvas& c) {
    TextStyle style;
    style.face = Face::Mincho;
    style.size = 150;
    style.fill = theme::kPaleGold;
    style.outline = theme::kInk;
    style.outlineWidth = 6;
    style.letterSpacing = 8;
    style.maxWidth = 960;
    c.Text("Miravell", 500, 110, style);
  });
  add("subtitle", 700, 90, [](Canvas& c) {
    TextStyle style;
    style.size = 48;
    style.fill = theme::kTeal;
    style.letterSpacing = 12;
    c.Text("motion", 350, 45, style);
  });
  add("star", 96, 96, [](Canvas& c) {
    c.Glow(48, 48, 46, Rgb(0xfff6e0, 0.8));
    cairo_t* cr = c.Cr();
    cairo_move_to(cr, 48, 4);
    cairo_line_to(cr, 54, 42);
    cairo_line_to(cr, 92, 48);
    cairo_line_to(cr, 54, 54);
    cairo_line_to(cr, 48, 92);
    cairo_line_to(cr, 42, 54);
    cairo_line_to(cr, 4, 48);
    cairo_line_to(cr, 42, 42);
    cairo_close_path(cr);
    c.Fill(Rgb(0xffffff));
  });
}

}  // namespace

std::vector<Picture> MotionParts() {
  std::vector<Picture> out;
  const CharacterLook looks[] = {
      {"mira", Rgb(0x9a6ad0), Rgb(0x5e3c8c), Rgb(0x7a4cc0), Rgb(0xf4f1fa), Rgb(0xc9c2dc), Rgb(0xd04a6a), true},
      {"ren", Rgb(0x3d7f8c), Rgb(0x1f4752), Rgb(0x2a8a6a), Rgb(0x34466e), Rgb(0x1f2a48), Rgb(0xe0b040), false},
  };
  for (const CharacterLook& look : looks) AddCharacter(out, look, 1);
  AddLogo(out, 1);
  return out;
}

}  // namespace demo
