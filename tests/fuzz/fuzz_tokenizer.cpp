// Source text with arbitrary bytes through the source analyser and its number readers,
// with small maximums so that cut tokens are common.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/GFileAnalyzeCpp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t maximum = data[0] % 40;
  GFileAnalyzeCpp analyzer;
  analyzer.Allocate(static_cast<uint32_t>(size - 1));
  if (size > 1) std::copy(data + 1, data + size, analyzer.GetBuffer());
  analyzer.Seek(0);
  std::vector<char> token(GFileAnalyze::kTokenMax + 1);
  int32_t lastLine = 0;
  while (analyzer.NextTokenMax(token.data(), maximum ? maximum : GFileAnalyze::kTokenMax) == 0) {
    GFileAnalyzeCpp::ParseInt(token.data());
    GFileAnalyzeCpp::ParsePattern(token.data());
    GFileAnalyzeCpp::ParseHex(token.data());
    GFileAnalyzeCpp::ParseHex8(token.data());
    GFileAnalyzeCpp::ParseDouble(token.data());
    if (analyzer.GetLine() < lastLine) __builtin_trap();  // the line counter only grows
    lastLine = analyzer.GetLine();
  }
  return 0;
}
