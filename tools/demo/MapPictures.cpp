// The map screen's pictures: the map itself (islands in a night sea with the roads between
// the places, a status panel on the left) and its sheet, laid out where the screen cuts it:
// the save and load labels at (2, 2) and (108, 2); the places, 168 x 170, in a row from
// (2, 64) with their highlighted looks under them (the last two places start a second row at
// 408, where the pressed looks of the first two would lie: a press is never drawn, as the
// screen takes the highlight off at once); the save and load buttons' own cells at 445, 596
// (clear, then a lit frame, then a pressed frame); the counter's digits at (d x 30 + 2, 752);
// the status icons at (i x 50 + 2, 800 + 50 x look) in four looks; and the marker's eight
// frames, 32 x 28, from (600, 752) on the engine's grid rule.
#include <cmath>
#include <string>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

struct Place {
  double x, y;  // the button's place on the screen
  double srcX, srcY;
  const char* name;
};
const Place kPlaces[] = {{275, 380, 2, 64, "丘の上"},     {473, 293, 172, 64, "川のほとり"},
                         {528, 504, 342, 64, "港町"},      {870, 488, 512, 64, "森の小道"},
                         {719, 281, 682, 64, "時計塔"},    {539, 97, 852, 64, "北の湖"},
                         {1008, 269, 2, 408, "東の灯台"},  {848, 95, 172, 408, "星見台"}};
constexpr double kPlaceWidth = 168, kPlaceHeight = 170;
// Where a place's medallion stands inside its button.
constexpr double kMedallionX = 84, kMedallionY = 66, kMedallionRadius = 46;

const char* const kStatusNames[] = {"心", "技", "体", "知", "運", "絆", "勇"};
// The icons' looks, row 0 to 3: not yet, bronze, silver, gold.
const uint32_t kStatusRims[] = {0x4a5070, 0xb07a48, 0xc8d0dc, 0xf0d078};

TextStyle Label(double size, Colour fill, Face face = Face::Mincho) {
  TextStyle style;
  style.face = face;
  style.size = size;
  style.fill = fill;
  style.outline = Rgb(0x05081a, 0.85);
  style.outlineWidth = size > 20 ? 2.0 : 1.2;
  return style;
}

void Island(Canvas& canvas, double cx, double cy, double rx, double ry) {
  cairo_save(canvas.Cr());
  cairo_translate(canvas.Cr(), cx, cy);
  cairo_scale(canvas.Cr(), rx, ry);
  cairo_arc(canvas.Cr(), 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(canvas.Cr());
  canvas.FillVertical(cy - ry, cy + ry, {{0, Rgb(0x46506e)}, {1, Rgb(0x2c3450)}}, true);
  canvas.Stroke(Rgb(0xb89c5c, 0.6), 2);
}

void Map(Canvas& canvas) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillRadial(760, 380, 820, {{0, Rgb(0x1a2a50)}, {1, Rgb(0x080c1e)}});
  // The sea's grid of a chart.
  for (int x = 320; x < 1280; x += 80) {
    cairo_rectangle(canvas.Cr(), x, 0, 1, 720);
    canvas.Fill(Rgb(0x63c7da, 0.07));
  }
  for (int y = 40; y < 720; y += 80) {
    cairo_rectangle(canvas.Cr(), 300, y, 980, 1);
    canvas.Fill(Rgb(0x63c7da, 0.07));
  }
  Island(canvas, 560, 470, 300, 200);
  Island(canvas, 960, 380, 230, 250);
  Island(canvas, 690, 190, 220, 120);
  // Roads between the places, through their medallions.
  cairo_t* cr = canvas.Cr();
  const int roads[][2] = {{0, 1}, {1, 2}, {1, 4}, {4, 3}, {4, 6}, {1, 5}, {5, 7}, {7, 4}, {2, 3}};
  for (const auto& road : roads) {
    const Place& a = kPlaces[road[0]];
    const Place& b = kPlaces[road[1]];
    cairo_move_to(cr, a.x + kMedallionX, a.y + kMedallionY);
    cairo_line_to(cr, b.x + kMedallionX, b.y + kMedallionY);
  }
  double dash[] = {8, 6};
  cairo_set_dash(cr, dash, 2, 0);
  canvas.Stroke(Rgb(0xd9b970, 0.55), 3);
  cairo_set_dash(cr, nullptr, 0, 0);
  // The compass rose.
  canvas.Diamond(1200, 640, 14, 44);
  canvas.Fill(Rgb(0xd9b970, 0.7));
  canvas.Diamond(1200, 640, 44, 14);
  canvas.Fill(Rgb(0xd9b970, 0.4));
  canvas.Text("N", 1200, 584, Label(18, kPaleGold));

  // The panel on the left: save and load at the top, the status and the counter below.
  PanelFill(canvas, {20, 20, 262, 680}, 14);
  canvas.RoundedRect({20, 20, 262, 680}, 14);
  canvas.Stroke(kGold, 1.5);
  canvas.Text("地図", 151, 55, Label(30, kPaleGold));
  canvas.Text("ステータス", 120, 305, Label(20, kPaleGold));
  canvas.Text("残り日数", 241, 598, Label(18, kPaleGold));
  cairo_rectangle(cr, 196, 616, 90, 52);
  canvas.Fill(Rgb(0x05081a, 0.6));
}

void Medallion(Canvas& canvas, double cx, double cy, Look look) {
  if (look == Look::Hover) canvas.Glow(cx, cy, kMedallionRadius + 18, Rgb(0xffe3a0, 0.45));
  LookPaint paint = PaintFor(look);
  cairo_arc(canvas.Cr(), cx, cy, kMedallionRadius, 0, 2 * M_PI);
  canvas.FillVertical(cy - kMedallionRadius, cy + kMedallionRadius, paint.fill, true);
  canvas.Stroke(paint.border, look == Look::Hover ? 3 : 2);
  cairo_arc(canvas.Cr(), cx, cy, kMedallionRadius - 8, 0, 2 * M_PI);
  canvas.Stroke(paint.border, 1);
  // A flag on a pole marks the place.
  cairo_rectangle(canvas.Cr(), cx - 2, cy - 26, 3, 50);
  canvas.Fill(paint.text);
  cairo_move_to(canvas.Cr(), cx + 1, cy - 26);
  cairo_line_to(canvas.Cr(), cx + 26, cy - 16);
  cairo_line_to(canvas.Cr(), cx + 1, cy - 6);
  cairo_close_path(canvas.Cr());
  canvas.Fill(look == Look::Normal ? kGold : Rgb(0xc0405a));
}

void PlaceCell(Canvas& canvas, const Place& place, Look look) {
  double top = CellY(place.srcY, kPlaceHeight, look);
  Medallion(canvas, place.srcX + kMedallionX, top + kMedallionY, look);
  Plate(canvas, {place.srcX + 4, top + 126, kPlaceWidth - 8, 38}, look, 8, {place.name, Face::Mincho, 20});
}

void Digits(Canvas& canvas) {
  for (int d = 0; d < 10; ++d) canvas.Text(std::to_string(d), d * 30 + 2 + 14, 752 + 23, Label(38, kPaleGold));
}

void StatusIcons(Canvas& canvas) {
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i < 7; ++i) {
      double cx = i * 50 + 2 + 24, cy = 800 + 50 * row + 24;
      Colour rim = Rgb(kStatusRims[row]);
      cairo_arc(canvas.Cr(), cx, cy, 21, 0, 2 * M_PI);
      canvas.FillVertical(cy - 21, cy + 21, {{0, Rgb(0x2a3760)}, {1, Rgb(0x111832)}}, true);
      canvas.Stroke(rim, row == 0 ? 1.5 : 3);
      canvas.Text(kStatusNames[i], cx, cy, Label(22, row == 0 ? Rgb(0x8088a0) : rim));
    }
  }
}

// The lit and pressed frames of the save and load buttons, over labels drawn on the map.
void SaveLoadLooks(Canvas& canvas) {
  for (Look look : {Look::Hover, Look::Pressed}) {
    Rect cell{445, CellY(596, 30, look), 104, 30};
    canvas.RoundedRect(cell.Inset(1.5), 6);
    canvas.Stroke(look == Look::Hover ? Rgb(0xfffbe8) : Rgb(0x5a4218), 2.5);
    if (look == Look::Hover) {
      canvas.RoundedRect(cell.Inset(3), 5);
      canvas.Fill(Rgb(0xfff1c4, 0.25));
    }
  }
}

// An arrow that nudges right, towards the button, and back.
void Marker(Canvas& canvas) {
  for (int f = 0; f < 8; ++f) {
    double x = (32 + 2) * f + 600, y = 752;
    double nudge = 5 * std::sin(2 * M_PI * f / 8);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, x + 6 + nudge, y + 5);
    cairo_line_to(cr, x + 26 + nudge, y + 14);
    cairo_line_to(cr, x + 6 + nudge, y + 23);
    cairo_line_to(cr, x + 11 + nudge, y + 14);
    cairo_close_path(cr);
    canvas.FillHorizontal(x, x + 32, {{0, Rgb(0xfffbe8)}, {1, kGold}}, true);
    canvas.Stroke(Rgb(0x3a2a0c, 0.8), 1);
  }
}

void MapSheet(Canvas& canvas) {
  Plate(canvas, {2, 2, 104, 30}, Look::Normal, 6, {"セーブ", Face::Gothic, 15});
  Plate(canvas, {108, 2, 104, 30}, Look::Normal, 6, {"ロード", Face::Gothic, 15});
  for (const Place& place : kPlaces) {
    PlaceCell(canvas, place, Look::Normal);
    PlaceCell(canvas, place, Look::Hover);
  }
  SaveLoadLooks(canvas);
  Digits(canvas);
  StatusIcons(canvas);
  Marker(canvas);
}

}  // namespace

std::vector<Picture> MapPictures() {
  return {
      {"pMap", 1280, 720, false, 1, Map},
      {"pMAP_Button", 1024, 1024, false, 1, MapSheet},
  };
}

}  // namespace demo
