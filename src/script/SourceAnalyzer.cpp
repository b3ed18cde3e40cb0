#include "script/SourceAnalyzer.h"

#include <cstring>

namespace script {

void LoadAnalyzer(GFileAnalyzeCpp& analyzer, const uint8_t* bytes, uint32_t size) {
  analyzer.Allocate(size);
  if (size != 0 && analyzer.GetBuffer() != nullptr) std::memcpy(analyzer.GetBuffer(), bytes, size);
  analyzer.Seek(0);
  analyzer.SetLine(0);
}

std::vector<std::string> ReadSystemPartNames(GFileAnalyzeCpp& analyzer, int skip) {
  std::vector<char> token(GFileAnalyze::kTokenMax + 1);
  std::vector<std::string> names;
  for (int i = 0; i < skip; ++i)
    if (analyzer.NextToken(token.data()) != 0) return names;
  while (analyzer.NextToken(token.data()) == 0 && std::strcmp(token.data(), "}") != 0)
    names.emplace_back(token.data());
  return names;
}

}  // namespace script
