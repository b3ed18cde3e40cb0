// The message window: its body and two ends cut from one sheet, the system buttons above the
// text, and the choice plate. Sheet positions are where the engine cuts them.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

constexpr double kBandWidth = 1280, kBandHeight = 201;

// An emblem of the window's ends: a compass rose of gold rings and diamonds.
void Emblem(Canvas& canvas, double cx, double cy) {
  canvas.Glow(cx, cy, 46, Rgb(0x6f86c8, 0.35));
  for (double r : {34.0, 27.0}) {
    cairo_arc(canvas.Cr(), cx, cy, r, 0, 2 * M_PI);
    canvas.Stroke(Rgb(0xd9b970, r > 30 ? 0.55 : 0.35), 1.3);
  }
  canvas.Diamond(cx, cy, 9, 30);
  canvas.FillVertical(cy - 30, cy + 30, {{0, kPaleGold}, {1, Rgb(0xa5823c)}});
  canvas.Diamond(cx, cy, 30, 9);
  canvas.FillHorizontal(cx - 30, cx + 30, {{0, Rgb(0xa5823c, 0.8)}, {0.5, kPaleGold}, {1, Rgb(0xa5823c, 0.8)}});
  cairo_arc(canvas.Cr(), cx, cy, 4, 0, 2 * M_PI);
  canvas.Fill(Rgb(0x1c2748));
}

// The whole band across the bottom of the screen (0..1280 on screen, 509..710); each piece
// of the sheet is this band seen through its window, so the three layers join seamlessly.
void Band(Canvas& canvas) {
  PanelFill(canvas, {0, 0, kBandWidth, kBandHeight}, 18);
  cairo_t* cr = canvas.Cr();
  cairo_rectangle(cr, 20, 1.5, kBandWidth - 40, 1.6);
  canvas.FillHorizontal(20, kBandWidth - 20, {{0, Rgb(0xd9b970, 0)}, {0.12, kGold}, {0.88, kGold}, {1, Rgb(0xd9b970, 0)}});
  // The row of system buttons (screen y 520..552, from x 451) sits above a faint rule.
  cairo_rectangle(cr, 440, 47, 700, 1);
  canvas.FillHorizontal(440, 1140, {{0, Rgb(0xd9b970, 0)}, {0.5, Rgb(0xd9b970, 0.35)}, {1, Rgb(0xd9b970, 0)}});
  // The speaker's name stands on the first text line (screen y 528 to 558); underline it.
  cairo_rectangle(cr, 160, 52, 280, 1.5);
  canvas.FillHorizontal(160, 460, {{0, Rgb(0xd9b970, 0.85)}, {1, Rgb(0xd9b970, 0)}});
  Emblem(canvas, 65, 95);
  Emblem(canvas, kBandWidth - 65, 95);
}

// Draws the band's part from screen x bandX into the sheet cell.
void BandPiece(Canvas& canvas, Rect cell, double bandX) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
  cairo_clip(cr);
  cairo_translate(cr, cell.x - bandX, cell.y);
  Band(canvas);
  cairo_restore(cr);
}

void MessageWindow(Canvas& canvas) {
  BandPiece(canvas, {2, 2, 1020, 201}, 130);    // body, at screen x 130
  BandPiece(canvas, {2, 205, 130, 201}, 0);     // left end
  BandPiece(canvas, {134, 205, 130, 201}, 1150);  // right end
}

// The "hide window" mark: a small window frame with a bar for "lower it".
void HideMark(Canvas& canvas, Rect cell, Look look) {
  Plate(canvas, cell, look, 6, {});
  Colour ink = PaintFor(look).text;
  double shift = look == Look::Pressed ? 1 : 0;
  canvas.RoundedRect({cell.x + 8 + shift, cell.y + 8 + shift, cell.w - 16, cell.h - 18}, 2);
  canvas.Stroke(ink, 1.6);
  cairo_rectangle(canvas.Cr(), cell.x + 10 + shift, cell.y + cell.h - 8 + shift, cell.w - 20, 2.4);
  canvas.Fill(ink);
}

void SystemButtons(Canvas& canvas) {
  struct Button {
    double x, y, w;
    const char* label;
  };
  static const Button kButtons[] = {
      {2, 2, 62, "セーブ"},   {66, 2, 62, "ロード"},  {130, 2, 62, "設定"},     {194, 2, 62, "音量"},
      {258, 2, 62, "スキップ"}, {322, 2, 62, "オート"}, {386, 2, 62, "音声"},     {2, 104, 62, "ログ"},
      {194, 104, 62, "タイトル"},
  };
  constexpr double kHeight = 32;
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
    for (const Button& b : kButtons)
      Plate(canvas, {b.x, CellY(b.y, kHeight, look), b.w, kHeight}, look, 7, {b.label, Face::Gothic, 14});
    HideMark(canvas, {258, CellY(104, kHeight, look), 32, kHeight}, look);
  }
}

// The choice plate: a long ribbon with pointed ends and a diamond at each end. The engine
// writes the choice in white or pale blue over it, so every look stays dark: hovering lights
// the blue and the border, pressing sinks it.
void ChoicePlate(Canvas& canvas, Rect cell, Look look) {
  LookPaint paint = PaintFor(Look::Normal);
  if (look == Look::Hover) {
    paint.fill = {{0, Rgb(0x5a78c0, 0.95)}, {0.5, Rgb(0x30468a, 0.95)}, {1, Rgb(0x1f2f66, 0.96)}};
    paint.border = kPaleGold;
  } else if (look == Look::Pressed) {
    paint.fill = {{0, Rgb(0x0e1430, 0.96)}, {1, Rgb(0x2a3a72, 0.96)}};
    paint.border = kGold;
  }
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_rectangle(cr, cell.x, cell.y, cell.w, cell.h);
  cairo_clip(cr);
  Rect r = cell.Inset(4);
  double tip = 28, midY = r.CentreY();
  auto ribbon = [&](Rect s, double point) {
    cairo_move_to(cr, s.x + point, s.y);
    cairo_line_to(cr, s.x + s.w - point, s.y);
    cairo_line_to(cr, s.x + s.w, s.CentreY());
    cairo_line_to(cr, s.x + s.w - point, s.y + s.h);
    cairo_line_to(cr, s.x + point, s.y + s.h);
    cairo_line_to(cr, s.x, s.CentreY());
    cairo_close_path(cr);
  };
  if (look == Look::Hover) canvas.Glow(r.CentreX(), midY, 300, Rgb(0x9fc0ff, 0.3));
  ribbon(r, tip);
  canvas.FillVertical(r.y, r.y + r.h, paint.fill, true);
  canvas.Stroke(paint.border, 2);
  ribbon(r.Inset(6), tip - 4);
  canvas.Stroke(Colour{paint.border.r, paint.border.g, paint.border.b, 0.45}, 1);
  if (look != Look::Pressed) {
    ribbon(r.Inset(2), tip - 1);
    canvas.FillVertical(r.y, r.y + r.h * 0.45, {{0, Rgb(0xffffff, 0.25)}, {1, Rgb(0xffffff, 0)}});
  }
  for (double x : {r.x + tip + 22, r.x + r.w - tip - 22}) {
    canvas.Diamond(x, midY, 8, 12);
    canvas.Fill(look == Look::Hover ? kPaleGold : kGold);
  }
  cairo_restore(cr);
}

void ChoiceSheet(Canvas& canvas) {
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) ChoicePlate(canvas, {2, CellY(2, 90, look), 1022, 90}, look);
}

}  // namespace

std::vector<Picture> WindowPictures() {
  return {
      {"spMessageWindow", 1024, 512, false, 2, MessageWindow},
      {"spMessageWindowButton", 512, 256, false, 1, SystemButtons},
      {"spSelect", 1024, 512, true, 1, ChoiceSheet},
  };
}

}  // namespace demo
