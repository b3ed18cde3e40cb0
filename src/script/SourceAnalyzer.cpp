#include "script/SourceAnalyzer.h"

#include <cstring>

#include "base/GResult.h"

namespace script {

bool LoadSourceFile(const std::string& path, GFileMem* file) {
  int32_t result = file->LoadFromFile(path.c_str(), 0);
  return result == gresult::kOk || result == gresult::kZeroCount;
}

void LoadAnalyzer(GFileAnalyzeCpp& analyzer, const uint8_t* bytes, uint32_t size) {
  analyzer.Allocate(size);
  if (size != 0 && analyzer.GetBuffer() != nullptr) std::memcpy(analyzer.GetBuffer(), bytes, size);
  analyzer.Seek(0);
  analyzer.SetLine(0);
}

std::vector<std::string> ReadSystemPartNames(GFileAnalyzeCpp& analyzer) {
  std::vector<char> token(GFileAnalyze::kTokenMax + 1);
  std::vector<std::string> names;
  // The list opens with "{", after at most one word ("SystemParts {" or "SystemParts X {"):
  // the definitions and the script's resource check read the same file the same way.
  for (int i = 0; i < 2; ++i) {
    if (analyzer.NextToken(token.data()) != 0) return names;
    if (std::strcmp(token.data(), "{") == 0) break;
  }
  while (analyzer.NextToken(token.data()) == 0 && std::strcmp(token.data(), "}") != 0)
    names.emplace_back(token.data());
  return names;
}

}  // namespace script
