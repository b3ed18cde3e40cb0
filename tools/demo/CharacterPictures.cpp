// The story's second background (the hill path at night, 2048 x 2048 with the visible
// 1280 x 720 at the top left), the two standing characters (Mira and Ren, 400 x 680 on a
// transparent ground, their feet at the bottom edge) and the cut-in of a shooting star.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

void NightPath(Canvas& canvas) {
  cairo_t* cr = canvas.Cr();
  cairo_rectangle(cr, 0, 0, canvas.Width(), canvas.Height());
  canvas.Fill(Rgb(0x05060f));
  cairo_rectangle(cr, 0, 0, 1280, 720);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 1280, 720);
  canvas.FillVertical(0, 720, {{0, Rgb(0x02030c)}, {0.55, Rgb(0x101a3e)}, {1, Rgb(0x1f2c52)}});
  canvas.Glow(300, 150, 220, Rgb(0xdfe8ff, 0.25));
  cairo_arc(cr, 300, 150, 46, 0, 2 * M_PI);
  canvas.Fill(Rgb(0xf2f4ff));
  // The path winds up the dark hill towards the lights of the shrine.
  cairo_move_to(cr, 0, 560);
  cairo_curve_to(cr, 400, 470, 800, 520, 1280, 450);
  cairo_line_to(cr, 1280, 720);
  cairo_line_to(cr, 0, 720);
  cairo_close_path(cr);
  canvas.FillVertical(450, 720, {{0, Rgb(0x141a30)}, {1, Rgb(0x080a16)}});
  cairo_move_to(cr, 560, 720);
  cairo_curve_to(cr, 640, 620, 820, 560, 980, 500);
  cairo_line_to(cr, 1010, 505);
  cairo_curve_to(cr, 880, 580, 760, 640, 760, 720);
  cairo_close_path(cr);
  canvas.Fill(Rgb(0x3a3f5c));
  for (int i = 0; i < 5; ++i) canvas.Glow(1000 + i * 40, 470 - i * 6, 10, Rgb(0xffc870, 0.9));
}

// A standing figure drawn from simple shapes: hair, face, body in the given colours.
void Figure(Canvas& canvas, uint32_t hair, uint32_t dress, uint32_t trim, bool longHair) {
  cairo_t* cr = canvas.Cr();
  const double cx = 200;
  if (longHair) {
    cairo_move_to(cr, cx - 80, 120);
    cairo_curve_to(cr, cx - 120, 260, cx - 100, 380, cx - 70, 420);
    cairo_line_to(cr, cx + 70, 420);
    cairo_curve_to(cr, cx + 100, 380, cx + 120, 260, cx + 80, 120);
    cairo_close_path(cr);
    canvas.Fill(Rgb(hair));
  }
  // Body: a dress widening to the feet.
  cairo_move_to(cr, cx - 60, 250);
  cairo_curve_to(cr, cx - 90, 420, cx - 150, 600, cx - 160, 680);
  cairo_line_to(cr, cx + 160, 680);
  cairo_curve_to(cr, cx + 150, 600, cx + 90, 420, cx + 60, 250);
  cairo_close_path(cr);
  canvas.Fill(Rgb(dress));
  cairo_rectangle(cr, cx - 150, 640, 300, 14);
  canvas.Fill(Rgb(trim));
  // Neck and face.
  cairo_rectangle(cr, cx - 16, 200, 32, 60);
  canvas.Fill(Rgb(0xf6d7c3));
  cairo_arc(cr, cx, 160, 66, 0, 2 * M_PI);
  canvas.FillRadial(cx - 15, 145, 80, {{0, Rgb(0xffe8da)}, {1, Rgb(0xf0c8b0)}});
  // Fringe and eyes.
  cairo_arc(cr, cx, 140, 72, M_PI, 2 * M_PI);
  canvas.Fill(Rgb(hair));
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, cx + side * 24, 168, 9, 0, 2 * M_PI);
    canvas.Fill(Rgb(0x2a2440));
  }
  cairo_arc(cr, cx, 196, 10, 0.15 * M_PI, 0.85 * M_PI);
  canvas.Stroke(Rgb(0xb05060), 3);
}

// A cut-in panel: a framed strip of night sky with a shooting star crossing it.
void ShootingStar(Canvas& canvas) {
  cairo_t* cr = canvas.Cr();
  const Rect panel{8, 8, canvas.Width() - 16.0, canvas.Height() - 16.0};
  canvas.RoundedRect(panel, 18);
  canvas.FillVertical(panel.y, panel.y + panel.h, {{0, Rgb(0x0b1030)}, {1, Rgb(0x27305e)}}, true);
  canvas.Stroke(Rgb(0xf0d590), 4);
  cairo_save(cr);
  canvas.RoundedRect(panel.Inset(4), 14);
  cairo_clip(cr);
  for (int i = 0; i < 40; ++i) {
    const double x = 20 + std::fmod(i * 137.0, panel.w - 20), y = 20 + std::fmod(i * 71.0, panel.h - 30);
    cairo_arc(cr, x, y, i % 5 == 0 ? 2.0 : 1.2, 0, 2 * M_PI);
    canvas.Fill(Rgb(0xffffff, 0.8));
  }
  // The star's tail fades towards its start at the top left.
  cairo_move_to(cr, 90, 40);
  cairo_line_to(cr, 460, 150);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_pattern_t* tail = cairo_pattern_create_linear(90, 40, 460, 150);
  cairo_pattern_add_color_stop_rgba(tail, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(tail, 1, 1, 0.95, 0.8, 1);
  cairo_set_source(cr, tail);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_pattern_destroy(tail);
  canvas.Glow(460, 150, 26, Rgb(0xfff2c0, 0.9));
  cairo_restore(cr);
}

void Mira(Canvas& canvas) { Figure(canvas, 0x3a2a5a, 0x8a4f9e, 0xf0d590, true); }
void Ren(Canvas& canvas) { Figure(canvas, 0x1e2a3a, 0x2f5f8a, 0xd0e0f0, false); }

}  // namespace

std::vector<Picture> CharacterPictures() {
  return {
      {"bgHillNight", 2048, 2048, false, 1, NightPath},
      {"chMira", 400, 680, false, 1, Mira},
      {"chRen", 400, 680, true, 1, Ren},
      {"ciShootingStar", 640, 200, false, 1, ShootingStar},
  };
}

}  // namespace demo
