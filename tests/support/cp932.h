#pragma once
// Test text is written in UTF-8 and turned into the engine's CP932 bytes here, so that no
// source file holds raw Shift_JIS.
#include <string>

namespace testsupport {

// UTF-8 to CP932 bytes; fails the running test when the text has no CP932 form.
std::string Sjis(const std::string& utf8);

}  // namespace testsupport
