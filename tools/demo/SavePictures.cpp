// The save and load screens: their full-screen pages (the save page also holds the banner of
// an overwrite below the screen) and their sheets of controls at the places the engine cuts
// them: page tabs, slot rows, delete buttons, the screen's buttons, three sizes of digits,
// the newest-slot badge and the save banner; and the picture of a slot without one.
#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

// Rows stand 58 px apart from y 70; the slot picture's frame holds the 864 x 486 thumbnail.
constexpr Rect kRows{28, 64, 346, 592};
constexpr Rect kThumbnail{376, 156, 864, 486};

void SlotPage(Canvas& canvas, const char* heading, const char* latin) {
  PanelFill(canvas, {0, 0, 1280, 720}, 0);
  canvas.RoundedRect(kRows, 12);
  canvas.FillVertical(kRows.y, kRows.y + kRows.h, {{0, Rgb(0x24315a, 0.55)}, {1, Rgb(0x121a36, 0.55)}});
  canvas.RoundedRect(kRows, 12);
  canvas.Stroke(Rgb(0xd9b970, 0.45), 1.2);
  // The picture's frame, dark inside, with a gold line round it.
  Rect frame = kThumbnail.Inset(-6);
  canvas.RoundedRect(frame, 8);
  canvas.Fill(Rgb(0x05070f, 0.9));
  canvas.RoundedRect(frame, 8);
  canvas.Stroke(kGold, 2);
  TextStyle title{Face::Mincho, 34, kPaleGold};
  title.shadow = kShadow;
  title.letterSpacing = 8;
  canvas.TextFrom(heading, 36, 32, title);
  TextStyle sub{Face::Mincho, 14, Rgb(0xd9b970, 0.8)};
  sub.letterSpacing = 6;
  canvas.TextFrom(latin, 40, 58, sub);
  TextStyle number{Face::Gothic, 18, Rgb(0xf6e7b8, 0.8)};
  canvas.TextFrom("No.", 236, 25, number);
  cairo_rectangle(canvas.Cr(), 376, 146, 864, 1.5);
  canvas.FillHorizontal(376, 1240, {{0, Rgb(0xd9b970, 0)}, {0.5, kGold}, {1, Rgb(0xd9b970, 0)}});
}

// A banner shown while a slot is written: a night panel with a gold line and its words.
void Banner(Canvas& canvas, Rect banner, const char* words, double size) {
  PanelFill(canvas, banner, 10);
  canvas.RoundedRect(banner, 10);
  canvas.Stroke(kGold, 2);
  TextStyle text{Face::Mincho, size, kPaleGold};
  canvas.Text(words, banner.CentreX(), banner.CentreY(), text);
}

void SavePage(Canvas& canvas) {
  SlotPage(canvas, "セーブ", "SAVE");
  // The banner of an overwrite, below the screen.
  Banner(canvas, {2, 770, 490, 50}, "上書きしています…", 24);
}

void LoadPage(Canvas& canvas) { SlotPage(canvas, "ロード", "LOAD"); }

void Digits(Canvas& canvas, double y, double width, double height, double size, Colour colour) {
  TextStyle style{Face::Gothic, size, colour};
  style.shadow = Rgb(0x000000, 0.5);
  for (int d = 0; d < 10; ++d)
    canvas.Text(std::string(1, static_cast<char>('0' + d)), 2 + width * d + width / 2, y + height / 2, style);
}

// The row of a slot: a quiet frame whose hovered look lights up; the digits, the delete
// button and the badge are put over it.
void SlotRow(Canvas& canvas, Rect cell, Look look) {
  Rect plate = cell.Inset(3);
  canvas.RoundedRect(plate, 8);
  canvas.Fill(look == Look::Normal ? Rgb(0x0a1024, 0.35) : Rgb(0x3a4a7c, 0.55));
  canvas.RoundedRect(plate, 8);
  canvas.Stroke(look == Look::Normal ? Rgb(0xd9b970, 0.35) : kGold, look == Look::Normal ? 1 : 2);
}

void SlotSheet(Canvas& canvas, const char* otherScreen) {
  // Page tabs 1 to 10, and the automatic saves' tab: normal, hovered and chosen looks.
  for (int i = 0; i < 11; ++i) {
    std::string label = i < 10 ? std::to_string(i + 1) : "自動";
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed})
      Plate(canvas, Rect{2 + 66.0 * i, CellY(2, 64, look), 64, 64}.Inset(3), look, 10,
            {label, Face::Mincho, i < 10 ? 26.0 : 20.0});
  }
  // The screen's buttons: the cells of 35 and 37 leave room for the rows below them.
  for (Look look : {Look::Normal, Look::Hover}) {
    Plate(canvas, {2, CellY(200, 40, look), 280, 40}, look, 9, {otherScreen, Face::Gothic, 17});
    Plate(canvas, {2, CellY(284, 40, look), 280, 40}, look, 9, {"タイトルへ", Face::Gothic, 17});
    SlotRow(canvas, {2, CellY(368, 58, look), 329, 58}, look);
    Plate(canvas, Rect{2, CellY(579, 16, look), 57, 16}, look, 4, {"削除", Face::Gothic, 11});
  }
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
    Plate(canvas, {284, CellY(200, 40, look), 280, 40}, look, 9, {"すべて削除", Face::Gothic, 17});
    Plate(canvas, {566, CellY(200, 40, look), 280, 40}, look, 9, {"もどる", Face::Gothic, 17});
  }
  Digits(canvas, 488, 19, 26, 24, kPaleGold);
  Digits(canvas, 516, 22, 38, 32, kPaleGold);
  Digits(canvas, 556, 12, 21, 16, Rgb(0xfbf7ee));
  // The badge of the newest slot.
  Rect badge{2, 615, 142, 16};
  canvas.RoundedRect(badge, 8);
  canvas.FillHorizontal(badge.x, badge.x + badge.w, {{0, Rgb(0xa5823c)}, {0.5, kPaleGold}, {1, Rgb(0xa5823c)}});
  TextStyle newest{Face::Gothic, 12, kInk};
  canvas.Text("NEW 最新", badge.CentreX(), badge.CentreY(), newest);
  // The banner shown while a slot is saved.
  Banner(canvas, {2, 633, 498, 56}, "セーブしています…", 26);
}

void SaveSheet(Canvas& canvas) { SlotSheet(canvas, "ロード画面へ"); }
void LoadSheet(Canvas& canvas) { SlotSheet(canvas, "セーブ画面へ"); }

// A slot saved without a picture: the frame's night with a quiet label.
void NoPicture(Canvas& canvas) {
  cairo_rectangle(canvas.Cr(), 0, 0, canvas.Width(), canvas.Height());
  canvas.FillRadial(canvas.Width() / 2.0, canvas.Height() / 2.0, 420, {{0, Rgb(0x24315a)}, {1, Rgb(0x0a1024)}});
  TextStyle label{Face::Mincho, 36, Rgb(0xd9b970, 0.8)};
  label.letterSpacing = 10;
  canvas.Text("NO IMAGE", canvas.Width() / 2.0, canvas.Height() / 2.0, label);
}

}  // namespace

std::vector<Picture> SavePictures() {
  return {
      {"spSave", 1280, 1024, false, 1, SavePage},     {"spLoad", 1280, 720, false, 1, LoadPage},
      {"spSaveButton", 1024, 1024, false, 1, SaveSheet}, {"spLoadButton", 1024, 1024, false, 1, LoadSheet},
      {"pSaveThumbDef", 640, 360, false, 1, NoPicture},
  };
}

}  // namespace demo
