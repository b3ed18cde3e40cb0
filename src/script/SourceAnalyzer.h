#pragma once
// Helpers shared by the script and definitions compilers for reading source text.
#include <cstdint>
#include <string>
#include <vector>

#include "base/GFileAnalyzeCpp.h"
#include "base/GFileMem.h"

namespace script {

// Loads a source text whole; false when it cannot be read. An empty file is a source with
// nothing in it (it compiles to an empty result), not a missing one.
bool LoadSourceFile(const std::string& path, GFileMem* file);

// Puts the bytes into the analyser and rewinds it (line 0, position 0).
void LoadAnalyzer(GFileAnalyzeCpp& analyzer, const uint8_t* bytes, uint32_t size);

// The names of a system part list, read after its keyword: the opening "{" (and at most one
// word before it) is passed over, then every token up to "}" or the end of the text is a name.
std::vector<std::string> ReadSystemPartNames(GFileAnalyzeCpp& analyzer);

}  // namespace script
