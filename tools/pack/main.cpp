// miravell-pack: builds, lists and extracts the engine's pack archives. Input files are
// found as the engine finds files (without regard to case); the files it writes (OUT) are
// host paths taken literally, written whole or not at all.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "base/GFilePack.h"
#include "base/GResult.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace {

const char kUsage[] =
    "usage: miravell-pack create OUT FILE...   build a pack; entries are named by the files'\n"
    "                                          base names, with id 0\n"
    "       miravell-pack list PACK            one line per entry: index, id, offset, size,\n"
    "                                          name (tab-separated; control characters and\n"
    "                                          bytes that are not text shown as \\xNN)\n"
    "       miravell-pack extract PACK NAME OUT  write one entry (name without regard to case)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-pack: %s\n", message.c_str());
  return 1;
}

std::string Engine(const std::string& host) { return platform::EnginePath(host); }

// What a result code of the foundation library means for the file it came from.
std::string Why(int32_t result) {
  using namespace gresult;
  if (result == kOpenFailed) return "cannot be opened (missing, unreadable or not a regular file)";
  if (result == kIoFailed) return "reading or writing failed";
  if (result == kOutOfRange) return "is not a valid pack (its index or an entry does not fit the file)";
  if (result == kNoMemory) return "is too large for the memory available";
  if (result == kSeekRefused) return "cannot be positioned in";
  return "failed (result " + std::to_string(result) + ")";
}

// The reason of the last failed write when there is one, else what the result code says.
std::string WriteFailure(const std::string& out, int32_t result) {
  std::string reason = platform::LastWriteFailure();
  return reason.empty() ? out + " " + Why(result) : "cannot write " + out + " (" + reason + "); it is left as it was";
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A name beside OUT that no file has yet, for building the pack before it takes OUT's place.
std::string TemporaryBeside(const std::string& out) {
  std::random_device random;
  for (;;) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".part%08x%08x", random(), random());
    std::string name = out + suffix;
    struct stat info;
    if (lstat(name.c_str(), &info) != 0) return name;
  }
}

int Create(int argc, char** argv) {
  if (argc < 4) return Fail("create needs OUT and at least one FILE\n" + std::string(kUsage));
  std::string out = argv[2];
  GFilePack pack;
  int count = argc - 3;
  pack.BeginBuild(static_cast<uint32_t>(count));
  for (int i = 3; i < argc; ++i) {
    std::string input = platform::HostPath(Engine(argv[i]));
    if (out == argv[i] || SameFile(out, input))
      return Fail("OUT " + out + " is also an input: refusing to write over it");
    int32_t result = pack.AddFile(Engine(argv[i]).c_str());
    if (result != gresult::kOk) return Fail(std::string(argv[i]) + " " + Why(result));
    // Lookups ignore case, so two entries whose names differ only in case are one.
    for (int j = 0; j < pack.Count() - 1; ++j) {
      if (sjis::EqualNoCase(pack.NameAt(j), pack.NameAt(pack.Count() - 1)))
        return Fail(std::string(argv[3 + j]) + " and " + argv[i] + " give the same entry name " +
                    platform::Utf8FromCp932(pack.NameAt(j)) + ": rename one of them");
    }
  }
  // Built beside OUT under a fresh name and moved over it once complete: a failure (a full
  // disk) leaves OUT as it was.
  std::string part = Engine(TemporaryBeside(out));
  std::string partHost = platform::HostPath(part);  // where the engine's file layer puts it
  platform::ClearWriteFailure();
  int32_t result = pack.BeginWrite(part.c_str());
  for (int i = 0; result == gresult::kOk && i < count; ++i) {
    int32_t written = 0, percent = 0;
    result = pack.WriteNextEntry(&written, &percent);
    if (result == gresult::kOk) std::fprintf(stderr, "%d%%\n", percent);
  }
  if (result != gresult::kOk) {
    std::remove(partHost.c_str());
    return Fail(WriteFailure(out, result));
  }
  if (std::rename(partHost.c_str(), out.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    std::remove(partHost.c_str());
    return Fail("cannot write " + out + ": " + reason);
  }
  return 0;
}

int Open(GFilePack& pack, const char* host) {
  int32_t result = pack.OpenPack(Engine(host).c_str());
  if (result != gresult::kOk) return Fail(std::string(host) + " " + Why(result));
  return 0;
}

// Length of the valid UTF-8 sequence at text[at], or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

// A name as it may go to a terminal: control characters (C0, DEL and C1) and bytes that are
// not UTF-8 text are written as \xNN, so a pack cannot send escape sequences.
std::string Printable(const std::string& utf8) {
  std::string shown;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = Utf8Length(utf8, i);
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (length == 0 || c < 0x20 || c == 0x7F || c1) {
      size_t bytes = length == 0 ? 1 : length;
      for (size_t k = 0; k < bytes; ++k) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(utf8[i + k]));
        shown += escaped;
      }
      i += bytes;
    } else {
      shown.append(utf8, i, length);
      i += length;
    }
  }
  return shown;
}

int List(int argc, char** argv) {
  if (argc != 3) return Fail("list needs PACK\n" + std::string(kUsage));
  GFilePack pack;
  if (Open(pack, argv[2]) != 0) return 1;
  for (int32_t i = 0; i < pack.Count(); ++i) {
    const GPackEntry& e = pack.EntryAt(i);
    std::printf("%d\t%d\t%u\t%u\t%s\n", i, e.id, e.offset, e.size,
                Printable(platform::Utf8FromCp932(pack.NameAt(i))).c_str());
  }
  return 0;
}

int Extract(int argc, char** argv) {
  if (argc != 5) return Fail("extract needs PACK NAME OUT\n" + std::string(kUsage));
  GFilePack pack;
  if (Open(pack, argv[2]) != 0) return 1;
  std::string name = platform::Cp932FromUtf8(argv[3]);
  GFileMem contents;
  int32_t result = pack.ReadByName(name.c_str(), &contents);
  if (result == gresult::kOpenFailed || result == gresult::kNothingLoaded)
    return Fail(std::string("no entry named ") + argv[3] + " in " + argv[2]);
  if (result != gresult::kOk) return Fail(std::string(argv[2]) + ": entry " + argv[3] + " " + Why(result));
  if (!platform::ReplaceHostFile(argv[4], contents.GetBuffer(), static_cast<size_t>(contents.GetMemSize())))
    return Fail("cannot write " + platform::LastWriteFailure());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 2) return Fail("no command given\n" + std::string(kUsage));
  std::string command = argv[1];
  if (command == "create") return Create(argc, argv);
  if (command == "list") return List(argc, argv);
  if (command == "extract") return Extract(argc, argv);
  return Fail("unknown command " + command + "\n" + kUsage);
}
