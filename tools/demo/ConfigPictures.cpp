// The config and sound settings screens: their backgrounds with the labels over the places
// the engine's help areas cover, the button sheets (radio plates, slider tracks and knobs,
// the font list's rows and arrows, sample and mute toggles, the characters' icons), the help
// strips of both screens in one sheet, and the keyboard shortcut page.
#include <string>

#include "Pictures.h"

namespace demo {
namespace {

using namespace theme;

const TextStyle kLabel{Face::Mincho, 21, kPaleGold, Rgb(0x080c1e, 0.8), 1.2, kShadow};

// A settings page: the night panel over a dim landscape, a title at the top left, and
// framed groups behind the controls.
void SettingsBackdrop(Canvas& canvas, const char* title, std::initializer_list<Rect> groups) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.FillVertical(0, 720, {{0, Rgb(0x1a1838)}, {0.6, Rgb(0x101a36)}, {1, Rgb(0x0a0f22)}});
  canvas.Glow(1040, 120, 260, Rgb(0x63c7da, 0.08));
  canvas.Glow(200, 640, 300, Rgb(0xd9b970, 0.06));
  for (const Rect& group : groups) {
    PanelFill(canvas, group, 14);
    canvas.RoundedRect(group, 14);
    canvas.Stroke(Rgb(0xd9b970, 0.45), 1.2);
  }
  TextStyle heading{Face::Mincho, 28, kPaleGold};
  heading.shadow = kShadow;
  heading.letterSpacing = 4;
  canvas.TextFrom(title, 24, 26, heading);
  cairo_rectangle(canvas.Cr(), 20, 50, 220, 1.5);
  canvas.FillHorizontal(20, 240, {{0, kGold}, {1, Rgb(0xd9b970, 0)}});
}

void Label(Canvas& canvas, double x, double y, double height, const char* text) {
  canvas.Diamond(x + 6, y + height / 2, 4, 6);
  canvas.Fill(kGold);
  TextStyle style = kLabel;
  style.size = height * 0.75;
  canvas.TextFrom(text, x + 16, y + height / 2, style);
}

// A slider track in its three looks one under the other, and the knob's two looks.
void Track(Canvas& canvas, double x, double y, double width, double height) {
  // The sheet's cells above may reach into the track's: the track's are cleared first.
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, x, y, width, 3 * (height + 2));
  cairo_fill(cr);
  cairo_restore(cr);
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed}) {
    Rect groove{x + 2, CellY(y, height, look) + height / 2 - 5, width - 4, 10};
    canvas.RoundedRect(groove, 5);
    canvas.FillHorizontal(groove.x, groove.x + groove.w, {{0, Rgb(0x0a1024, 0.9)}, {1, Rgb(0x63c7da, 0.55)}}, true);
    canvas.Stroke(look == Look::Normal ? Rgb(0xd9b970, 0.6) : kPaleGold, look == Look::Normal ? 1.0 : 1.8);
  }
}

void Knob(Canvas& canvas, double x, double y, double width, double height) {
  for (Look look : {Look::Normal, Look::Hover}) Plate(canvas, {x, CellY(y, height, look), width, height}, look, 6, {});
}

// Push buttons of 280 x 40 with their normal and highlighted looks.
void WideButton(Canvas& canvas, double x, double y, const char* label) {
  for (Look look : {Look::Normal, Look::Hover}) Plate(canvas, {x, CellY(y, 40, look), 280, 40}, look, 10, {label, Face::Mincho, 20});
}

// A toggle in its three looks (normal, highlighted, on).
void Toggle(Canvas& canvas, Rect cell, const char* label, double size) {
  for (Look look : {Look::Normal, Look::Hover, Look::Pressed})
    Plate(canvas, {cell.x, CellY(cell.y, cell.h, look), cell.w, cell.h}, look, 8, {label, Face::Gothic, size});
}

void Arrow(Canvas& canvas, double x, double y, bool up) {
  for (Look look : {Look::Normal, Look::Hover}) {
    Rect cell{x, CellY(y, 62, look), 62, 62};
    Plate(canvas, cell.Inset(3), look, 10, {});
    cairo_t* cr = canvas.Cr();
    double d = up ? -1 : 1;
    cairo_move_to(cr, cell.CentreX() - 12, cell.CentreY() - 6 * d);
    cairo_line_to(cr, cell.CentreX() + 12, cell.CentreY() - 6 * d);
    cairo_line_to(cr, cell.CentreX(), cell.CentreY() + 8 * d);
    cairo_close_path(cr);
    canvas.Fill(look == Look::Normal ? kPaleGold : kInk);
  }
}

// --- config screen ---

struct Placed {
  double x, y;
  const char* text;
};

void ConfigBackground(Canvas& canvas) {
  SettingsBackdrop(canvas, "環境設定", {{20, 48, 620, 610}, {664, 48, 596, 610}});
  static const Placed kLabels[] = {
      {37, 55, "画面モード"},       {37, 140, "画面効果"},         {37, 225, "未読スキップ"},
      {37, 310, "選択肢後もスキップ継続"}, {37, 395, "ムービー再生"}, {37, 481, "文字表示速度"},
      {37, 567, "オートモード待ち時間"}, {679, 56, "フォント"},        {679, 310, "改行でボイス停止"},
      {679, 395, "バックログ表示形式"}, {679, 480, "確認ダイアログ"},    {679, 566, "ウィンドウ不透明度"},
  };
  for (const Placed& label : kLabels) Label(canvas, label.x, label.y, 29, label.text);
  // The font list's frame under its rows.
  canvas.RoundedRect({712, 176, 440, 130}, 8);
  canvas.Fill(Rgb(0xf6f1e4, 0.92));
  canvas.RoundedRect({712, 176, 440, 130}, 8);
  canvas.Stroke(kGold, 1.2);
  // The ends of the sliders.
  TextStyle ends{Face::Gothic, 14, Rgb(0xf4f1e8, 0.8)};
  for (const Placed& end : {Placed{76, 560, "遅い"}, Placed{560, 560, "速い"}, Placed{76, 645, "長い"},
                            Placed{560, 645, "短い"}, Placed{716, 645, "薄い"}, Placed{1200, 645, "濃い"}})
    canvas.TextFrom(end.text, end.x, end.y, ends);
}

void ConfigButtons(Canvas& canvas) {
  static const Placed kRadios[] = {
      {2, 2, "ウィンドウ"}, {198, 2, "フルスクリーン"}, {394, 2, "あり"},    {590, 2, "なし"},
      {786, 2, "する"},     {2, 167, "しない"},         {198, 167, "する"},  {394, 167, "しない"},
      {590, 167, "ON"},     {786, 167, "OFF"},          {2, 332, "スクロール"}, {198, 332, "ページ"},
      {394, 332, "表示する"}, {590, 332, "表示しない"},
  };
  for (const Placed& radio : kRadios) Toggle(canvas, {radio.x, radio.y, 194, 53}, radio.text, 19);
  WideButton(canvas, 2, 497, "初期設定に戻す");
  WideButton(canvas, 284, 497, "戻る");
  WideButton(canvas, 566, 497, "ショートカット");
  WideButton(canvas, 2, 581, "音量設定");
  Arrow(canvas, 848, 497, true);
  Arrow(canvas, 912, 497, false);
  Knob(canvas, 976, 497, 19, 32);
  // The font header, then the rows: clear when normal, a soft gold band when highlighted or
  // chosen, so the face names written over them stay readable.
  for (Look look : {Look::Normal, Look::Hover}) {
    Rect cell{10, CellY(746, 38, look), 456, 38};
    canvas.RoundedRect(cell.Inset(1), 8);
    canvas.Fill(look == Look::Normal ? Rgb(0xf6f1e4, 0.9) : Rgb(0xfff1c4, 0.95));
    canvas.RoundedRect(cell.Inset(1), 8);
    canvas.Stroke(kGold, 1.2);
  }
  for (Look look : {Look::Hover, Look::Pressed}) {
    canvas.RoundedRect({284, CellY(581, 28, look), 426, 28}, 5);
    canvas.Fill(look == Look::Hover ? Rgb(0xe6c477, 0.45) : Rgb(0xd9b970, 0.3));
  }
  Track(canvas, 452, 817, 514, 32);
}

// --- help strips: the config screen's in the first column, the sound screen's in the second ---

const char* const kConfigHelp[] = {
    "画面モードを切り替えます。", "ウィンドウで表示します。", "フルスクリーンで表示します。",
    "画面効果の有無を設定します。", "画面効果を表示します。", "画面効果を省略します。",
    "未読の文章もスキップするか設定します。", "未読の文章もスキップします。", "既読の文章だけスキップします。",
    "選択肢の後もスキップを続けるか設定します。", "選択肢の後もスキップを続けます。", "選択肢でスキップを止めます。",
    "次の文へ進んだときボイスを止めるか設定します。", "次の文へ進むとボイスを止めます。",
    "次の文へ進んでもボイスを流し続けます。", "キーボードショートカットを表示します。",
    "文字の表示速度を調整します。", "オートモードの待ち時間を調整します。", "メッセージのフォントを選びます。",
    "選んだフォントの見本です。", "このフォントを使います。", "バックログの表示形式を設定します。",
    "バックログをスクロールで表示します。", "バックログをページごとに表示します。", "確認ダイアログの表示を設定します。",
    "確認ダイアログを表示します。", "確認ダイアログを表示しません。", "メッセージウィンドウの濃さを調整します。",
    "設定を初期状態に戻します。", "設定を保存してゲームに戻ります。", "音量設定画面へ移ります。",
    "ムービーを再生するか設定します。", "ムービーを再生します。", "ムービーを再生しません。",
};
const char* const kSoundHelp[] = {
    "全体の音量を調整します。", "ＢＧＭの音量を調整します。", "効果音の音量を調整します。",
    "環境音１の音量を調整します。", "環境音２の音量を調整します。", "環境音３の音量を調整します。",
    "環境音４の音量を調整します。", "試聴します。もう一度押すと止まります。", "音を出すか消すかを切り替えます。",
    "音量を初期状態に戻します。", "設定を保存してゲームに戻ります。", "環境設定画面へ移ります。",
    "キャラクター１の声の音量です。", "キャラクター２の声の音量です。", "キャラクター３の声の音量です。",
    "キャラクター４の声の音量です。", "キャラクター５の声の音量です。", "キャラクター６の声の音量です。",
    "キャラクター７の声の音量です。", "キャラクター８の声の音量です。", "キャラクター９の声の音量です。",
    "キャラクター１０の声の音量です。",
};

void HelpStrips(Canvas& canvas) {
  TextStyle style{Face::Gothic, 17, Rgb(0xfbf7ee), Rgb(0x080c1e, 0.8), 1.0};
  style.maxWidth = 490;
  auto column = [&](double x, const char* const* texts, size_t count) {
    for (size_t k = 0; k < count; ++k) canvas.TextFrom(texts[k], x + 4, 2 + 26.0 * k + 12, style);
  };
  column(2, kConfigHelp, std::size(kConfigHelp));
  column(502, kSoundHelp, std::size(kSoundHelp));
}

void ShortcutPage(Canvas& canvas) {
  cairo_rectangle(canvas.Cr(), 0, 0, 1280, 720);
  canvas.Fill(Rgb(0x050814, 0.86));
  PanelFill(canvas, {240, 60, 800, 580}, 18);
  canvas.RoundedRect({240, 60, 800, 580}, 18);
  canvas.Stroke(kGold, 1.5);
  TextStyle heading{Face::Mincho, 30, kPaleGold};
  heading.letterSpacing = 6;
  canvas.Text("ショートカットキー", 640, 110, heading);
  static const Placed kKeys[] = {
      {300, 180, "Enter / 左クリック"}, {640, 180, "文章を進める・決定"}, {300, 230, "Esc / 右クリック"},
      {640, 230, "メニュー・戻る"},     {300, 280, "Ctrl"},               {640, 280, "スキップ"},
      {300, 330, "A"},                  {640, 330, "オートモード"},       {300, 380, "ホイール上"},
      {640, 380, "バックログ"},         {300, 430, "F / W"},              {640, 430, "フルスクリーン / ウィンドウ"},
      {300, 480, "C / V"},              {640, 480, "環境設定 / 音量設定"},
  };
  TextStyle key{Face::Gothic, 22, Rgb(0xf4f1e8)};
  for (const Placed& entry : kKeys) canvas.TextFrom(entry.text, entry.x, entry.y, key);
  // The page's one button (256), cut from the sheet below the page.
  WideButton(canvas, 2, 722, "閉じる");
}

// --- sound settings screen ---

constexpr double kColumnX[] = {62, 438, 848};
const char* const kRowLabels[] = {"全体", "ＢＧＭ", "効果音", "環境音１", "環境音２", "環境音３", "環境音４",
                                  "ボイス１", "ボイス２", "ボイス３", "ボイス４", "ボイス５", "ボイス６", "ボイス７",
                                  "ボイス８", "ボイス９", "ボイス１０"};

void VolumeBackground(Canvas& canvas) {
  SettingsBackdrop(canvas, "音量設定", {{40, 50, 380, 610}, {430, 50, 400, 610}, {840, 50, 420, 270}});
  for (int row = 0; row < 17; ++row) {
    const int column = row < 7 ? 0 : row < 14 ? 1 : 2;
    const int line = row - (column == 0 ? 0 : column == 1 ? 7 : 14);
    // The characters' rows leave room for their icons before the label.
    const double x = kColumnX[column] + (row >= 7 ? 34 : 0);
    Label(canvas, x, 64 + 85.0 * line, 24, kRowLabels[row]);
  }
}

void VolumeButtons(Canvas& canvas) {
  Toggle(canvas, {2, 2, 86, 32}, "試聴", 15);
  Toggle(canvas, {90, 2, 86, 32}, "ON", 15);
  WideButton(canvas, 2, 446, "初期設定に戻す");
  WideButton(canvas, 284, 446, "環境設定");
  WideButton(canvas, 566, 446, "戻る");
  Knob(canvas, 950, 446, 19, 32);
  // The characters' icons: a face in a ring, grey when the voice is off.
  for (int c = 0; c < 10; ++c) {
    for (bool on : {false, true}) {
      const double cx = 2 + 34.0 * c + 16, cy = (on ? 564 : 530) + 16;
      Colour ring = on ? kGold : Rgb(0x7a7a84);
      cairo_arc(canvas.Cr(), cx, cy, 15, 0, 6.2832);
      canvas.FillRadial(cx, cy, 15, {{0, on ? Rgb(0x63c7da) : Rgb(0x3a3a44)}, {1, on ? Rgb(0x1c2748) : Rgb(0x1a1a20)}});
      cairo_arc(canvas.Cr(), cx, cy, 14, 0, 6.2832);
      canvas.Stroke(ring, 2);
      TextStyle digit{Face::Gothic, 15, on ? Rgb(0xfff8e6) : Rgb(0x9a9aa4)};
      canvas.Text(std::to_string((c + 1) % 10), cx, cy, digit);
    }
  }
  Track(canvas, 455, 852, 301, 32);
}

}  // namespace

// The sheets are no larger than their cells need: every visit of a screen reads them again.
std::vector<Picture> ConfigPictures() {
  return {
      {"spConfig", 1280, 720, false, 1, ConfigBackground},
      {"spConfigButton", 1000, 922, true, 1, ConfigButtons},
      {"spconfigMessage", 1004, 888, false, 1, HelpStrips},
      {"spshortcutkey", 1280, 808, false, 1, ShortcutPage},
      {"spVolume", 1280, 720, false, 1, VolumeBackground},
      {"spVolumeButton", 972, 956, true, 1, VolumeButtons},
  };
}

}  // namespace demo
