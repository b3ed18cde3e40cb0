/*
 * Converts in a single iconv call; on failure the running test is marked failed and the caller
 * gets an empty string.
 */
#include "support/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <vector>

namespace testsupport {

std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no CP932 converter";
    return {};
  }
  // A CP932 character takes at most two bytes, so this size cannot run out.
  std::vector<char> out(utf8.size() * 2 + 4);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) {
    ADD_FAILURE() << "no CP932 form for: " << utf8;
    return {};
  }
  return std::string(out.data(), dst - out.data());
}

}  // namespace testsupport
