#pragma once
// A generated scenario of a given number of lines, in UTF-8, shaped like a real one: messages
// (with and without voice and name) make about half the lines, between pictures, sounds,
// flags, if blocks, selects, labels and jumps. Shared by the script tests and the compile
// benchmark.
#include <string>

namespace scripttest {

inline std::string GeneratedScenario(int lines) {
  std::string out;
  int written = 0, message = 0;
  auto line = [&](const std::string& text) {
    out += text;
    out += "\r\n";
    ++written;
  };
  auto messageLine = [&] {
    int n = message++;
    std::string text = "「これは生成した台詞です。番号" + std::to_string(n) + "」";
    if (n % 4 == 0) line("w" + std::to_string(1000000 + n % 5000) + "アリス" + text);
    else if (n % 4 == 1) line("ボブ" + text);
    else line(text);
  };
  for (int block = 0; written < lines; ++block) {
    line("Label L" + std::to_string(block));
    line("CF bg" + std::to_string(block % 200));
    line("CMA 0 ch" + std::to_string(block % 30));
    line("FlagSet f" + std::to_string(block % 900) + " " + std::to_string(block));
    line("FlagAdd g" + std::to_string(block % 900) + " 1");
    line("if f" + std::to_string(block % 900) + " >= 10");
    for (int i = 0; i < 4; ++i) messageLine();
    line("else");
    messageLine();
    line("endif");
    if (block % 40 == 0) {  // fewer than the 300 chosen-marks over 200,000 lines
      line("Select");
      line("case \"はい\"");
      line("break");
      line("case \"いいえ\"");
      line("break");
      line("case \"もう一度\"");
      line("continue");
      line("endselect");
    }
    for (int i = 0; i < 11; ++i) {
      for (int m = 0; m < 3; ++m) messageLine();
      line("SEP 1 se" + std::to_string((block + i) % 50));
      line("FlagAdd f" + std::to_string(i) + " " + std::to_string(block % 7));
      line("CMP 0 " + std::to_string(i * 10) + " 200");
    }
    line("Goto L" + std::to_string(block + 1));
  }
  line("Label L999999");
  return out;
}

}  // namespace scripttest
