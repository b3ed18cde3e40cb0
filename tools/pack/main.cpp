// miravell-pack: builds, lists and extracts the engine's pack archives.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/GFilePack.h"
#include "base/GResult.h"
#include "base/GSecret.h"
#include "platform/files.h"

namespace {

const char kUsage[] =
    "usage: miravell-pack create OUT FILE...   build a pack; entries are named by the files'\n"
    "                                          base names, with id 0\n"
    "       miravell-pack list PACK            one line per entry: index, id, offset, size,\n"
    "                                          name (tab-separated)\n"
    "       miravell-pack extract PACK NAME OUT  write one entry (name without regard to case)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-pack: %s\n", message.c_str());
  return 1;
}

std::string Engine(const char* host) { return platform::EnginePath(host); }

int Create(int argc, char** argv) {
  if (argc < 4) return Fail("create needs OUT and at least one FILE\n" + std::string(kUsage));
  GFilePack pack;
  int count = argc - 3;
  pack.BeginBuild(static_cast<uint32_t>(count));
  for (int i = 3; i < argc; ++i) {
    int32_t result = pack.AddFile(Engine(argv[i]).c_str());
    if (result != gresult::kOk)
      return Fail(std::string("cannot add ") + argv[i] + " (result " + std::to_string(result) + ")");
  }
  int32_t result = pack.BeginWrite(Engine(argv[2]).c_str());
  if (result != gresult::kOk)
    return Fail(std::string("cannot write ") + argv[2] + " (result " + std::to_string(result) + ")");
  for (int i = 0; i < count; ++i) {
    int32_t written = 0, percent = 0;
    result = pack.WriteNextEntry(&written, &percent);
    if (result != gresult::kOk)
      return Fail(std::string("writing ") + argv[2] + " failed at entry " + std::to_string(i) +
                  " (result " + std::to_string(result) + ")");
    std::fprintf(stderr, "%d%%\n", percent);
  }
  return 0;
}

int Open(GFilePack& pack, const char* host) {
  int32_t result = pack.OpenPack(Engine(host).c_str());
  if (result == gresult::kOutOfRange) return Fail(std::string(host) + " is not a valid pack (its index does not fit the file)");
  if (result != gresult::kOk) return Fail(std::string("cannot read ") + host + " (result " + std::to_string(result) + ")");
  return 0;
}

int List(int argc, char** argv) {
  if (argc != 3) return Fail("list needs PACK\n" + std::string(kUsage));
  GFilePack pack;
  if (Open(pack, argv[2]) != 0) return 1;
  for (int32_t i = 0; i < pack.Count(); ++i) {
    const GPackEntry& e = pack.EntryAt(i);
    std::printf("%d\t%d\t%u\t%u\t%s\n", i, e.id, e.offset, e.size,
                platform::Utf8FromCp932(pack.NameAt(i)).c_str());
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
  if (result != gresult::kOk) return Fail(std::string("cannot read ") + argv[3] + " (result " + std::to_string(result) + ")");
  contents.Seek(contents.GetMemSize());
  GFile out;
  if (out.CreateWrite(Engine(argv[4]).c_str()) != gresult::kOk) return Fail(std::string("cannot write ") + argv[4]);
  if (contents.GetMemSize() > 0 && out.Write(contents.GetBuffer(), contents.GetMemSize()) != gresult::kOk)
    return Fail(std::string("cannot write ") + argv[4]);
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
