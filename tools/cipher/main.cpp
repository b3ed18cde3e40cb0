// miravell-cipher: enciphers or deciphers a whole file with the engine's data cipher, the
// form of .gax pictures and of the compiled script, definitions, settings and save files.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/GFileMem.h"
#include "base/GRandom.h"
#include "base/GResult.h"
#include "base/GSecret.h"
#include "platform/files.h"

namespace {

const char kUsage[] =
    "usage: miravell-cipher encrypt IN OUT   encipher IN (a fresh random key each time)\n"
    "       miravell-cipher decrypt IN OUT   decipher IN; refused unless IN starts with the\n"
    "                                        tag 00 00 00 01 and holds at least 20 bytes\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-cipher: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 4) return Fail("expected a command, IN and OUT\n" + std::string(kUsage));
  std::string command = argv[1];
  bool encrypt = command == "encrypt";
  if (!encrypt && command != "decrypt") return Fail("unknown command " + command + "\n" + kUsage);

  GFileMem in;
  std::string inPath = platform::EnginePath(argv[2]);
  int32_t result = in.LoadFromFile(inPath.c_str(), 0);
  // An empty file loads as no buffer: it is a valid (empty) plain text, never a valid block.
  if (result != gresult::kOk && !(result == gresult::kZeroCount && in.GetMemSize() == 0))
    return Fail(std::string("cannot read ") + argv[2]);

  GRandSeed(static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  GSecretFile cipher;
  GFileMem out;
  result = encrypt ? cipher.EncryptFile(&in, &out) : cipher.DecryptFile(&in, &out);
  if (result == gresult::kWrongTag) return Fail(std::string(argv[2]) + " is not enciphered (wrong tag)");
  if (result == gresult::kOutOfRange) return Fail(std::string(argv[2]) + " is too short to be enciphered (under 20 bytes)");
  if (result != gresult::kOk) return Fail("cipher failed (result " + std::to_string(result) + ")");

  GFile file;
  if (file.CreateWrite(platform::EnginePath(argv[3]).c_str()) != gresult::kOk)
    return Fail(std::string("cannot write ") + argv[3]);
  if (out.GetPos() > 0 && file.Write(out.GetBuffer(), static_cast<uint32_t>(out.GetPos())) != gresult::kOk)
    return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
