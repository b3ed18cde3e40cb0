// The backlog: the full-screen page behind the past messages and the sheet of its controls
// (scroll bar with its thumb looks and caps, the up, down and close buttons, the voice
// replay button), at the places the engine cuts them.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

void BacklogPage(Canvas& canvas) {
  PanelFill(canvas, {0, 0, 1280, 720}, 0);
  cairo_t* cr = canvas.Cr();
  // The reading column (x 130 to 1090, y 52 to 695) on a slightly lighter sheet.
  canvas.RoundedRect({110, 40, 1000, 668}, 14);
  canvas.FillVertical(40, 708, {{0, Rgb(0x24315a, 0.55)}, {1, Rgb(0x121a36, 0.55)}});
  canvas.RoundedRect({110, 40, 1000, 668}, 14);
  canvas.Stroke(Rgb(0xd9b970, 0.45), 1.2);
  // Faint rules every 46 px: one per line of the page.
  for (double y = 98; y < 700; y += 46) {
    cairo_rectangle(cr, 130, y, 940, 1);
    canvas.FillHorizontal(130, 1070, {{0, Rgb(0xd9b970, 0)}, {0.5, Rgb(0xd9b970, 0.12)}, {1, Rgb(0xd9b970, 0)}});
  }
  TextStyle title{Face::Mincho, 22, kPaleGold};
  title.shadow = kShadow;
  canvas.TextFrom("バックログ", 36, 22, title);
}

// The bar's track and, beside it, the two looks of its thumb over the same height.
void ScrollBar(Canvas& canvas) {
  constexpr double kWidth = 40, kHeight = 649, kTop = 2;
  Rect track{2, kTop, kWidth, kHeight};
  canvas.RoundedRect(track.Inset(8), 10);
  canvas.FillVertical(kTop, kTop + kHeight, {{0, Rgb(0x0a1024, 0.85)}, {1, Rgb(0x1c2748, 0.85)}});
  canvas.RoundedRect(track.Inset(8), 10);
  canvas.Stroke(Rgb(0xd9b970, 0.5), 1);
  for (Look look : {Look::Normal, Look::Hover}) {
    double x = 2 + (look == Look::Normal ? 1 : 2) * (kWidth + 2);
    canvas.RoundedRect({x + 6, kTop, kWidth - 12, kHeight}, 8);
    LookPaint paint = PaintFor(look);
    canvas.FillVertical(kTop, kTop + kHeight, paint.fill, true);
    canvas.Stroke(paint.border, 1.4);
  }
  // The caps that close the thumb above and below.
  for (double y : {761.0, 766.0}) {
    cairo_rectangle(canvas.Cr(), 2, y, 30, 3);
    canvas.FillHorizontal(2, 32, {{0, Rgb(0xa5823c)}, {0.5, kPaleGold}, {1, Rgb(0xa5823c)}});
  }
}

// A small triangle button, pointing up or down.
void Arrow(Canvas& canvas, Rect cell, Look look, bool up) {
  Plate(canvas, cell, look, 4, {});
  cairo_t* cr = canvas.Cr();
  double cx = cell.CentreX(), cy = cell.CentreY(), d = up ? -1 : 1;
  cairo_move_to(cr, cx - 6, cy - 3 * d);
  cairo_line_to(cr, cx + 6, cy - 3 * d);
  cairo_line_to(cr, cx, cy + 3 * d);
  cairo_close_path(cr);
  canvas.Fill(PaintFor(look).text);
}

// The voice replay button: a speaker with two sound waves.
void VoiceButton(Canvas& canvas, Rect cell, Look look) {
  Plate(canvas, cell, look, 13, {});
  cairo_t* cr = canvas.Cr();
  Colour ink = PaintFor(look).text;
  double x = cell.x + 7, cy = cell.CentreY();
  cairo_move_to(cr, x, cy - 3);
  cairo_line_to(cr, x + 3, cy - 3);
  cairo_line_to(cr, x + 7, cy - 7);
  cairo_line_to(cr, x + 7, cy + 7);
  cairo_line_to(cr, x + 3, cy + 3);
  cairo_line_to(cr, x, cy + 3);
  cairo_close_path(cr);
  canvas.Fill(ink);
  for (double r : {4.0, 7.0}) {
    cairo_arc(cr, x + 8, cy, r, -M_PI / 4, M_PI / 4);
    canvas.Stroke(ink, 1.2);
  }
}

void BacklogButtons(Canvas& canvas) {
  ScrollBar(canvas);
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
    Arrow(canvas, {2, CellY(713, 14, look), 26, 14}, look, true);
    Arrow(canvas, {30, CellY(713, 14, look), 26, 14}, look, false);
    Plate(canvas, {2, CellY(771, 40, look), 280, 40}, look, 9, {"もどる", Face::Gothic, 17});
    VoiceButton(canvas, {2, CellY(891, 26, look), 26, 26}, look);
  }
}

}  // namespace

std::vector<Picture> BacklogPictures() {
  return {
      {"spBackLog", 1280, 720, false, 1, BacklogPage},
      {"spBackLogButton", 512, 1024, false, 1, BacklogButtons},
  };
}

}  // namespace demo
