// The in-game yes/no box: "spMsgbox" holds the box, the two buttons (their looks one under
// the other) and the questions in two columns of strips; "spMsgboxBase" dims the screen.
#include <cmath>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

// The questions by message number: the screens ask with these numbers.
const char* const kQuestions[] = {
    "タイトル画面に戻りますか？",   // 0 return to the title
    "回想を終えて戻りますか？",       // 1 return from a replay
    "ゲームを終了しますか？",         // 2 quit
    "設定を初期状態に戻しますか？",   // 3 config defaults
    "音量を初期状態に戻しますか？",   // 4 sound defaults
    "このデータをロードしますか？",   // 5 load
    "データを上書きしますか？",       // 6 overwrite a save
    "このデータを削除しますか？",     // 7 delete a save
    "すべてのデータを削除しますか？", // 8 delete every save
    "よろしいですか？",               // 9 any other question
};

void Box(Canvas& canvas, Rect box) {
  canvas.RoundedRect(box.Moved(0, 3).Inset(2), 20);
  canvas.Fill(Rgb(0x000000, 0.35));
  PanelFill(canvas, box.Inset(2), 20);
  canvas.RoundedRect(box.Inset(2), 20);
  canvas.Stroke(kGold, 2);
  canvas.RoundedRect(box.Inset(9), 15);
  canvas.Stroke(Rgb(0xd9b970, 0.35), 1);
  // Title band with its label.
  double bandY = box.y + 18;
  cairo_rectangle(canvas.Cr(), box.x + 40, bandY + 40, box.w - 80, 1.5);
  canvas.FillHorizontal(box.x + 40, box.x + box.w - 40,
                        {{0, Rgb(0xd9b970, 0)}, {0.5, kGold}, {1, Rgb(0xd9b970, 0)}});
  for (double dx : {-70.0, 70.0}) {
    canvas.Diamond(box.CentreX() + dx, bandY + 20, 5, 7);
    canvas.Fill(kGold);
  }
  TextStyle title;
  title.face = Face::Mincho;
  title.size = 26;
  title.fill = kPaleGold;
  title.letterSpacing = 6;
  title.shadow = kShadow;
  canvas.Text("確　認", box.CentreX(), bandY + 20, title);
}

void Question(Canvas& canvas, Rect strip, const char* text) {
  TextStyle style;
  style.face = Face::Mincho;
  style.size = 27;
  style.fill = Rgb(0xfbf7ee);
  style.outline = Rgb(0x080c1e, 0.85);
  style.outlineWidth = 1.5;
  style.maxWidth = strip.w - 16;
  canvas.Text(text, strip.CentreX(), strip.CentreY(), style);
}

void MessageBoxSheet(Canvas& canvas) {
  Box(canvas, {2, 2, 640, 330});
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
    Plate(canvas, Rect{2, CellY(334, 100, look), 280, 100}.Inset(10), look, 16, {"はい", Face::Mincho, 32});
    Plate(canvas, Rect{284, CellY(334, 100, look), 280, 100}.Inset(10), look, 16, {"いいえ", Face::Mincho, 32});
  }
  for (int n = 0; n < static_cast<int>(std::size(kQuestions)); ++n)
    Question(canvas, {(n % 2) * 511.0 + 2, (n / 2) * 57.0 + 734, 509, 55}, kQuestions[n]);
}

// The dim veil behind the box: darker towards the edges.
void MessageBoxBase(Canvas& canvas) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillRadial(640, 360, 760, {{0, Rgb(0x050814, 0.45)}, {1, Rgb(0x050814, 0.75)}});
}

}  // namespace

std::vector<Picture> DialogPictures() {
  return {
      {"spMsgbox", 1024, 1024, true, 1, MessageBoxSheet},
      {"spMsgboxBase", 1280, 720, false, 1, MessageBoxBase},
  };
}

}  // namespace demo
