// Full-screen pictures: the story's background (2048 x 2048 with the visible 1280 x 720 at
// the top left), the title menu with its button sheet, the logo and the two notice pages
// that follow it.
#include <cmath>
#include <cstdint>
#include <tuple>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

// A fixed little generator, so the stars fall the same way every time.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }

 private:
  uint32_t state_;
};

void Stars(Canvas& canvas, uint32_t seed, int count, double maxY) {
  Scatter scatter(seed);
  for (int i = 0; i < count; ++i) {
    double x = scatter.Next() * 1280, y = scatter.Next() * maxY, size = 0.5 + scatter.Next() * 1.4;
    double fade = 1 - y / maxY;
    if (size > 1.5) canvas.Glow(x, y, size * 4, Rgb(0xfff6e0, 0.35 * fade));
    cairo_arc(canvas.Cr(), x, y, size, 0, 2 * M_PI);
    canvas.Fill(Rgb(0xfff6e0, 0.4 + 0.6 * fade));
  }
}

// A hill line through the given heights at even steps across the screen, filled down to y.
void Hills(Canvas& canvas, std::initializer_list<double> heights, double bottom, const Stops& fill) {
  cairo_t* cr = canvas.Cr();
  double step = 1280.0 / (heights.size() - 1), x = 0, lastX = 0, lastY = 0;
  for (double h : heights) {
    if (x == 0) cairo_move_to(cr, 0, h);
    else cairo_curve_to(cr, lastX + step / 2, lastY, x - step / 2, h, x, h);
    lastX = x, lastY = h, x += step;
  }
  cairo_line_to(cr, 1280, bottom);
  cairo_line_to(cr, 0, bottom);
  cairo_close_path(cr);
  canvas.FillVertical(300, bottom, fill);
}

void Tree(Canvas& canvas, double x, double groundY, double height, Colour colour) {
  cairo_t* cr = canvas.Cr();
  cairo_rectangle(cr, x - height * 0.03, groundY - height * 0.45, height * 0.06, height * 0.45);
  canvas.Fill(colour);
  for (int layer = 0; layer < 3; ++layer) {
    double top = groundY - height + layer * height * 0.2, width = height * (0.22 + 0.1 * layer);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + width, top + height * 0.42);
    cairo_line_to(cr, x - width, top + height * 0.42);
    cairo_close_path(cr);
    canvas.Fill(colour);
  }
}

// Dusk over the hills, seen from a path: the demo's story scene.
void DuskSky(Canvas& canvas, uint32_t starSeed) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillVertical(0, 720, {{0, Rgb(0x141a3c)}, {0.38, Rgb(0x3b2e68)}, {0.62, Rgb(0xc0607a)}, {0.8, Rgb(0xf4a46a)}, {1, Rgb(0xffd89a)}});
  Stars(canvas, starSeed, 140, 330);
  // The sun sets behind the far hill.
  canvas.Glow(860, 425, 300, Rgb(0xffe2a8, 0.5));
  cairo_arc(canvas.Cr(), 860, 425, 40, 0, 2 * M_PI);
  canvas.Fill(Rgb(0xfff1cf));
}

void Landscape(Canvas& canvas) {
  Hills(canvas, {470, 430, 455, 410, 440, 420, 460}, 720, {{0, Rgb(0x6a4a7c)}, {1, Rgb(0x4a3360)}});
  Hills(canvas, {540, 500, 525, 560, 515, 490, 530}, 720, {{0, Rgb(0x3d2a55)}, {1, Rgb(0x2a1d40)}});
  Hills(canvas, {640, 620, 600, 615, 650, 630, 610}, 720, {{0, Rgb(0x1d1430)}, {1, Rgb(0x120c20)}});
  for (auto [x, y, h] : {std::tuple{180.0, 640.0, 170.0}, {250.0, 630.0, 120.0}, {1080.0, 630.0, 150.0}})
    Tree(canvas, x, y, h, Rgb(0x0d0818));
  // Lights of a village in the valley.
  Scatter scatter(7);
  for (int i = 0; i < 18; ++i) {
    double x = 420 + scatter.Next() * 300, y = 548 + scatter.Next() * 22;
    canvas.Glow(x, y, 6, Rgb(0xffd27a, 0.8));
  }
}

void Background(Canvas& canvas) {
  // Never shown beyond 1280 x 720: one flat colour keeps the file small.
  cairo_rectangle(canvas.Cr(), 0, 0, canvas.Width(), canvas.Height());
  canvas.Fill(Rgb(0x120c20));
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  cairo_clip(canvas.Cr());
  DuskSky(canvas, 11);
  Landscape(canvas);
}

void TitleScreen(Canvas& canvas) {
  DuskSky(canvas, 23);
  Landscape(canvas);
  // A veil behind the menu on the left.
  cairo_rectangle(canvas.Cr(), 0, 0, 520, 720);
  canvas.FillHorizontal(0, 520, {{0, Rgb(0x080c1e, 0.7)}, {0.8, Rgb(0x080c1e, 0.35)}, {1, Rgb(0x080c1e, 0)}});
  TextStyle title;
  title.face = Face::Mincho;
  title.size = 110;
  title.fill = Rgb(0xfff8e6);
  title.outline = Rgb(0x6a4a1c, 0.9);
  title.outlineWidth = 4;
  title.shadow = Rgb(0x000000, 0.45);
  title.letterSpacing = 10;
  canvas.Glow(900, 300, 300, Rgb(0xfff0c8, 0.25));
  canvas.Text("ミラヴェル", 900, 290, title);
  TextStyle subtitle;
  subtitle.face = Face::Mincho;
  subtitle.size = 30;
  subtitle.fill = kPaleGold;
  subtitle.letterSpacing = 12;
  subtitle.shadow = Rgb(0x000000, 0.5);
  canvas.Text("〜 夕暮れの丘の物語 〜", 900, 390, subtitle);
  cairo_rectangle(canvas.Cr(), 660, 350, 480, 1.5);
  canvas.FillHorizontal(660, 1140, {{0, Rgb(0xd9b970, 0)}, {0.5, kGold}, {1, Rgb(0xd9b970, 0)}});
  TextStyle note;
  note.size = 16;
  note.fill = Rgb(0xffffff, 0.8);
  canvas.Text("Miravell demo game", 1160, 700, note);
}

// Title buttons, 432 x 52, in two columns with rows 108 apart: each row holds a button and,
// below it, its highlighted look. A pressed look falls on the next row's button, so only the
// last button of each column has a pressed cell of its own.
void TitleButtons(Canvas& canvas) {
  struct Button {
    double x, y;
    const char* label;
  };
  static const Button kButtons[] = {
      {2, 2, "はじめから"}, {436, 2, "つづきから"}, {2, 110, "設定"}, {436, 110, "音量設定"}, {2, 218, "終了"}};
  for (const Button& b : kButtons)
    for (Look look : {Look::Normal, Look::Hover})
      Plate(canvas, {b.x, CellY(b.y, 52, look), 432, 52}, look, 10, {b.label, Face::Mincho, 28, true});
  Plate(canvas, {2, CellY(218, 52, Look::Pressed), 432, 52}, Look::Pressed, 10, {"終了", Face::Mincho, 28, true});
  Plate(canvas, {436, CellY(110, 52, Look::Pressed), 432, 52}, Look::Pressed, 10, {"音量設定", Face::Mincho, 28, true});
}

void Logo(Canvas& canvas) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillRadial(640, 330, 800, {{0, Rgb(0xfffdf6)}, {1, Rgb(0xeee6d4)}});
  double cx = 640, cy = 290;
  for (double r : {92.0, 80.0}) {
    cairo_arc(canvas.Cr(), cx, cy, r, 0, 2 * M_PI);
    canvas.Stroke(Rgb(0xb08a3e, r > 85 ? 1.0 : 0.5), r > 85 ? 3 : 1.5);
  }
  canvas.Diamond(cx, cy, 22, 74);
  canvas.FillVertical(cy - 74, cy + 74, {{0, Rgb(0x3b4c8c)}, {1, Rgb(0x1a2350)}});
  canvas.Diamond(cx, cy, 74, 22);
  canvas.FillHorizontal(cx - 74, cx + 74, {{0, Rgb(0xb08a3e)}, {0.5, Rgb(0xf0d590)}, {1, Rgb(0xb08a3e)}});
  TextStyle name;
  name.face = Face::Mincho;
  name.size = 54;
  name.fill = Rgb(0x1a2350);
  name.letterSpacing = 14;
  canvas.Text("MIRAVELL", cx, 450, name);
  TextStyle line;
  line.face = Face::Mincho;
  line.size = 22;
  line.fill = Rgb(0x6a5a3a);
  line.letterSpacing = 8;
  canvas.Text("ミラヴェル・ノベルエンジン", cx, 510, line);
}

// A notice page of the logo sequence: a framed sheet of paper with a heading, its Latin
// subtitle and lines of text, centred, on the logo's cream ground.
void NoticePage(Canvas& canvas, const char* heading, const char* subtitle, std::initializer_list<const char*> lines) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillRadial(640, 360, 820, {{0, Rgb(0xfffdf6)}, {1, Rgb(0xe6dcc6)}});
  Rect sheet{200, 110, 880, 500};
  canvas.RoundedRect(sheet, 6);
  canvas.Stroke(Rgb(0xb08a3e), 2.5);
  canvas.RoundedRect(sheet.Inset(10), 4);
  canvas.Stroke(Rgb(0xb08a3e, 0.45), 1);
  TextStyle title;
  title.face = Face::Mincho;
  title.size = 46;
  title.fill = Rgb(0x1a2350);
  title.letterSpacing = 18;
  canvas.Text(heading, 640, 196, title);
  TextStyle latin;
  latin.face = Face::Mincho;
  latin.size = 18;
  latin.fill = Rgb(0x8a6a2e);
  latin.letterSpacing = 10;
  canvas.Text(subtitle, 640, 248, latin);
  // Gold rules either side of the subtitle, fading outwards.
  cairo_rectangle(canvas.Cr(), 300, 247, 170, 1.5);
  canvas.FillHorizontal(300, 470, {{0, Rgb(0xb08a3e, 0)}, {1, Rgb(0xb08a3e)}});
  cairo_rectangle(canvas.Cr(), 810, 247, 170, 1.5);
  canvas.FillHorizontal(810, 980, {{0, Rgb(0xb08a3e)}, {1, Rgb(0xb08a3e, 0)}});
  TextStyle body;
  body.face = Face::Mincho;
  body.size = 25;
  body.fill = Rgb(0x2e2a3a);
  body.maxWidth = 780;
  double y = 357;
  for (const char* line : lines) {
    canvas.Text(line, 640, y, body);
    y += 52;
  }
}

void WarningPage(Canvas& canvas) {
  NoticePage(canvas, "健康のための注意", "FOR YOUR HEALTH",
             {"ゲームをお楽しみになるときは、部屋を明るくして", "画面から離れてご覧ください。",
              "長い時間続けて遊ぶときは、適度に休憩をとりましょう。",
              "まれに強い光の刺激で気分が悪くなる方がいます。"});
}

void AttentionPage(Canvas& canvas) {
  NoticePage(canvas, "ご案内", "ATTENTION",
             {"この作品はミラヴェル・エンジンのデモゲームです。", "登場する人物・地名・出来事はすべて架空のもので、",
              "実在のものとは関係ありません。", "画面をクリックすると先へ進みます。"});
}

}  // namespace

std::vector<Picture> ScenePictures() {
  return {
      {"bgHillDusk", 2048, 2048, false, 1, Background},
      {"pTrialMenu", 1280, 720, true, 1, TitleScreen},
      {"pTrialMenuButton", 1024, 512, false, 1, TitleButtons},
      {"spLogo", 1280, 720, false, 1, Logo},
      {"pWarn", 1280, 720, false, 1, WarningPage},
      {"pAttention", 1280, 720, true, 1, AttentionPage},
  };
}

}  // namespace demo
