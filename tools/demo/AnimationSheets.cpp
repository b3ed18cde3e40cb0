// Sprite sheets of the looping indicators, laid out as the engine's grid rule cuts them:
// frame f at column f mod columns and row f / columns, cells 2 pixels apart, the first cell
// at (2, 2); columns = sheet width / cell width.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

constexpr int kFrames = 8;

Rect GridCell(int frame, int sheetWidth, double cellWidth, double cellHeight) {
  int columns = sheetWidth / static_cast<int>(cellWidth);
  return {(cellWidth + 2) * (frame % columns) + 2, (frame / columns) * (cellHeight + 2) + 2, cellWidth, cellHeight};
}

// The click cursor: a gold diamond that bobs and breathes, with a ring that widens.
void CursorSheet(Canvas& canvas) {
  for (int f = 0; f < kFrames; ++f) {
    Rect cell = GridCell(f, 512, 40, 40);
    double phase = 2 * M_PI * f / kFrames;
    double cx = cell.CentreX(), cy = cell.CentreY() - 2 + 3 * std::sin(phase);
    double pulse = 0.5 + 0.5 * std::cos(phase);
    canvas.Glow(cx, cy, 17, Rgb(0xffe3a0, 0.25 + 0.3 * pulse));
    cairo_arc(canvas.Cr(), cx, cy, 9 + 5 * (1 - pulse), 0, 2 * M_PI);
    canvas.Stroke(Rgb(0xf6e7b8, 0.25 + 0.5 * pulse), 1.2);
    canvas.Diamond(cx, cy, 7, 11);
    canvas.FillVertical(cy - 11, cy + 11, {{0, Rgb(0xfffbe8)}, {0.5, kGold}, {1, Rgb(0x9c7630)}}, true);
    canvas.Stroke(Rgb(0x3a2a0c, 0.8), 1);
    // The shadow on the "floor" shrinks as the diamond rises.
    cairo_save(canvas.Cr());
    cairo_translate(canvas.Cr(), cell.CentreX(), cell.y + 35);
    cairo_scale(canvas.Cr(), 1, 0.3);
    cairo_arc(canvas.Cr(), 0, 0, 6 - 2 * std::sin(phase), 0, 2 * M_PI);
    cairo_restore(canvas.Cr());
    canvas.Fill(Rgb(0x000000, 0.35));
  }
}

// An indicator pill with its label; the marks after it are drawn by mark(frame, x, cy).
template <typename Marks>
void IndicatorSheet(Canvas& canvas, const char* label, Marks marks) {
  for (int f = 0; f < kFrames; ++f) {
    Rect cell = GridCell(f, 512, 126, 36);
    Rect pill = cell.Inset(2);
    canvas.RoundedRect(pill, pill.h / 2);
    canvas.FillVertical(pill.y, pill.y + pill.h, {{0, Rgb(0x2a3760, 0.92)}, {1, Rgb(0x0e1430, 0.95)}}, true);
    canvas.Stroke(kGold, 1.4);
    // A sheen that sweeps along the pill.
    double sweep = pill.x + pill.w * f / (kFrames - 1);
    cairo_save(canvas.Cr());
    canvas.RoundedRect(pill, pill.h / 2);
    cairo_clip(canvas.Cr());
    cairo_rectangle(canvas.Cr(), pill.x, pill.y, pill.w, pill.h);
    canvas.FillHorizontal(sweep - 30, sweep + 30, {{0, Rgb(0xffffff, 0)}, {0.5, Rgb(0xffffff, 0.18)}, {1, Rgb(0xffffff, 0)}});
    cairo_restore(canvas.Cr());
    TextStyle style;
    style.size = 16;
    style.fill = kPaleGold;
    style.outline = Rgb(0x05081a, 0.8);
    style.outlineWidth = 1.2;
    canvas.TextFrom(label, pill.x + 14, pill.CentreY(), style);
    marks(f, pill.x + pill.w - 38, pill.CentreY());
  }
}

// Skip: three arrow heads lighting up one after the other.
void SkipSheet(Canvas& canvas) {
  IndicatorSheet(canvas, "スキップ", [&](int frame, double x, double cy) {
    for (int i = 0; i < 3; ++i) {
      double lit = (frame / 2) % 4 == i ? 1.0 : ((frame / 2) % 4 == 3 ? 0.8 : 0.35);
      double ax = x + i * 10;
      cairo_move_to(canvas.Cr(), ax, cy - 7);
      cairo_line_to(canvas.Cr(), ax + 9, cy);
      cairo_line_to(canvas.Cr(), ax, cy + 7);
      cairo_close_path(canvas.Cr());
      canvas.Fill(Mix(Rgb(0x6a7290), kPaleGold, lit));
    }
  });
}

// Auto: a ring of dots with one bright dot going round, like a page being turned by itself.
void AutoSheet(Canvas& canvas) {
  IndicatorSheet(canvas, "オート", [&](int frame, double x, double cy) {
    double cx = x + 14;
    for (int i = 0; i < kFrames; ++i) {
      double angle = 2 * M_PI * i / kFrames - M_PI / 2;
      int behind = (frame - i + kFrames) % kFrames;
      double lit = behind == 0 ? 1.0 : behind == 1 ? 0.6 : behind == 2 ? 0.4 : 0.2;
      cairo_arc(canvas.Cr(), cx + 10 * std::cos(angle), cy + 10 * std::sin(angle), 2.2 + lit, 0, 2 * M_PI);
      canvas.Fill(Mix(Rgb(0x4a5270), kPaleGold, lit));
    }
  });
}

}  // namespace

std::vector<Picture> AnimationSheets() {
  return {
      {"spCursorAnime", 512, 64, true, 1, CursorSheet},
      {"spSkipAnime", 512, 128, false, 1, SkipSheet},
      {"spAutoAnime", 512, 128, false, 1, AutoSheet},
  };
}

}  // namespace demo
