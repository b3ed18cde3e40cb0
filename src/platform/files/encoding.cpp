// CP932 <-> UTF-8 at the host boundary (file names, message texts), through iconv.
#include <iconv.h>

#include <cerrno>

#include <string>

#include "platform/files.h"

namespace platform {
namespace {

// Converts with iconv; a byte sequence that does not convert is copied as it is and the
// conversion goes on after it, so a name is never lost.
std::string Convert(const char* to, const char* from, std::string_view text) {
  std::string out;
  if (text.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  out.reserve(text.size() * 3 / 2 + 4);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char chunk[256];
  while (inLeft > 0) {
    char* dst = chunk;
    size_t outLeft = sizeof chunk;
    size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    out.append(chunk, dst - chunk);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid or incomplete sequence: keep the byte and continue after it.
      out.push_back(*in);
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8FromCp932(std::string_view cp932) { return Convert("UTF-8", "CP932", cp932); }
std::string Cp932FromUtf8(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

}  // namespace platform
