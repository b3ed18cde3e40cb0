/*
 * Paints the glass panels and the button plates that the picture recipes share. A plate takes its
 * gradient, border and text colours from its look, then lays body, border, highlight and label
 * over one another in that order.
 */
#include "Theme.h"

namespace demo::theme {

void PanelFill(Canvas& canvas, Rect area, double radius) {
  canvas.RoundedRect(area, radius);
  canvas.FillVertical(area.y, area.y + area.h, {{0, kNightTop}, {1, kNightBottom}});
  // A faint sheen over the upper third gives the glass its depth.
  canvas.RoundedRect({area.x, area.y, area.w, area.h * 0.35}, radius);
  canvas.FillVertical(area.y, area.y + area.h * 0.35, {{0, Rgb(0xffffff, 0.10)}, {1, Rgb(0xffffff, 0.0)}});
}

LookPaint PaintFor(Look look) {
  switch (look) {
    case Look::Hover:
      return {{{0, Rgb(0xfff1c4)}, {0.45, Rgb(0xe6c477)}, {1, Rgb(0xb98d3c)}}, Rgb(0xfffbe8), kInk, Rgb(0xfff6da, 0.8)};
    case Look::Pressed:
      return {{{0, Rgb(0x8a6526)}, {0.5, Rgb(0xb48a42)}, {1, Rgb(0xd4ad62)}}, Rgb(0x5a4218), Rgb(0xfff8e0), Rgb(0x3a2a0c, 0.8)};
    case Look::Normal:
      break;
  }
  return {{{0, Rgb(0x2a3760, 0.92)}, {0.5, Rgb(0x18213f, 0.92)}, {1, Rgb(0x111832, 0.95)}},
          Rgb(0xb89c5c, 0.85), Rgb(0xf4f1e8), Rgb(0x05081a, 0.85)};
}

void Plate(Canvas& canvas, Rect cell, Look look, double radius, const PlateLabel& label) {
  // The inset leaves room for the border: a 2 px stroke reaches 1 px beyond the body, still inside
  // the cell.
  Rect body = cell.Inset(1.5);
  LookPaint paint = PaintFor(look);
  canvas.RoundedRect(body, radius);
  // The final true keeps the path, so the stroke below follows the same outline.
  canvas.FillVertical(body.y, body.y + body.h, paint.fill, true);
  canvas.Stroke(paint.border, look == Look::Hover ? 2.0 : 1.2);
  if (look != Look::Pressed) {
    // Highlight along the upper edge.
    canvas.RoundedRect({body.x + 3, body.y + 2, body.w - 6, body.h * 0.42}, radius * 0.8);
    // The fade ends before the shape does on low plates: a 40 px cell has a 37 px body, clear at
    // 16.65 while the shape ends at 17.54, so no edge shows.
    canvas.FillVertical(body.y, body.y + body.h * 0.45, {{0, Rgb(0xffffff, 0.28)}, {1, Rgb(0xffffff, 0.0)}});
  }
  if (label.text.empty()) return;
  double shift = look == Look::Pressed ? 1 : 0;
  TextStyle style;
  style.face = label.face;
  style.size = label.size;
  style.fill = paint.text;
  style.outline = paint.outline;
  style.outlineWidth = label.size > 20 ? 2.0 : 1.2;
  if (label.leftAligned) {
    double accentX = body.x + 18;
    canvas.Diamond(accentX, body.CentreY() + shift, 6, 9);
    canvas.Fill(look == Look::Normal ? kGold : kInk);
    // Text starts 40 px into the body, which leaves 20 px free at the right.
    style.maxWidth = body.w - 60;
    canvas.TextFrom(label.text, accentX + 22 + shift, body.CentreY() + shift, style);
  } else {
    style.maxWidth = body.w - 8;
    canvas.Text(label.text, body.CentreX() + shift, body.CentreY() + shift, style);
  }
}

}  // namespace demo::theme
