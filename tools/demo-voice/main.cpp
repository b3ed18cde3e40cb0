// miravell-demo-voice: speaks the demo scenario's voiced lines (a line that starts with an
// eight-byte voice name "w......x" and has its text in 「」) with espeak-ng, computes each
// voice's lip-sync table from its loudness, and packs the voices (eog) and tables (csv) into
// GAMEDIR/voice/orvo_wave.pck. The spoken text of each voice is kept beside its files in
// GAMEDIR/voice-made, so only voices whose line changed are spoken again.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SoundEncode.h"
#include "VoiceTable.h"
#include "base/GFilePack.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: miravell-demo-voice GAMEDIR SCENARIO   speak the scenario's voiced lines (UTF-8 source)\n"
    "                                              into GAMEDIR/voice/orvo_wave.pck\n";
constexpr char kOpen[] = "\xe3\x80\x8c", kClose[] = "\xe3\x80\x8d";  // 「 and 」

struct VoicedLine {
  std::string voice, text;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-demo-voice: %s\n", message.c_str());
  return 1;
}

bool ReadFile(const fs::path& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return true;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  const fs::path part = path.string() + ".new";
  {
    std::ofstream out(part, std::ios::binary);
    if (!out.write(bytes.data(), std::streamsize(bytes.size()))) return false;
  }
  std::error_code error;
  fs::rename(part, path, error);
  return !error;
}

// "w" and seven letters or digits, then the speaker's name and the text in 「」.
std::vector<VoicedLine> VoicedLines(const std::string& scenario) {
  std::vector<VoicedLine> lines;
  std::istringstream in(scenario);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 8 || line[0] != 'w') continue;
    bool named = true;
    for (size_t i = 1; i < 8; ++i) named = named && std::isalnum(static_cast<unsigned char>(line[i]));
    const size_t open = line.find(kOpen), close = line.rfind(kClose);
    if (!named || open == std::string::npos || close == std::string::npos || close < open) continue;
    const size_t from = open + std::strlen(kOpen);
    lines.push_back({line.substr(0, 8), line.substr(from, close - from)});
  }
  return lines;
}

// Runs espeak-ng (Japanese voice) writing the wave; a message when it cannot.
bool Speak(const std::string& text, const fs::path& wave, std::string* error) {
  const pid_t child = fork();
  if (child < 0) {
    *error = "cannot start espeak-ng";
    return false;
  }
  if (child == 0) {
    const std::string out = wave.string();
    execlp("espeak-ng", "espeak-ng", "-v", "ja", "-s", "150", "-w", out.c_str(), "--", text.c_str(),
           static_cast<char*>(nullptr));
    _exit(errno == ENOENT ? 127 : 126);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    *error = "espeak-ng is missing (it speaks the demo's voices; Debian package espeak-ng): run tools/install-deps";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "espeak-ng failed on \"" + text + "\"";
    return false;
  }
  return true;
}

// Speaks one line into NAME.eog and NAME.csv of the work folder; NAME.txt, written last,
// records the text they were made from.
bool MakeVoice(const VoicedLine& line, const fs::path& work, std::string* error) {
  const fs::path wavePath = work / (line.voice + ".wav");
  if (!Speak(line.text, wavePath, error)) return false;
  std::string bytes;
  demovoice::Wave wave;
  if (!ReadFile(wavePath, &bytes) || !demovoice::ReadWave(bytes, &wave, error)) {
    *error = wavePath.string() + ": " + *error;
    return false;
  }
  fs::remove(wavePath);
  const std::string ogg = soundencode::Ogg(wave.samples, 1, wave.rate);
  const std::string eog = soundencode::Eog(ogg, uint32_t(wave.samples.size() * 2));
  if (!WriteFile(work / (line.voice + ".eog"), eog) ||
      !WriteFile(work / (line.voice + ".csv"), demovoice::TableCsv(demovoice::MouthTable(wave))) ||
      !WriteFile(work / (line.voice + ".txt"), line.text)) {
    *error = "cannot write in " + work.string();
    return false;
  }
  return true;
}

bool Unchanged(const VoicedLine& line, const fs::path& work) {
  std::string made;
  return ReadFile(work / (line.voice + ".txt"), &made) && made == line.text && fs::exists(work / (line.voice + ".eog")) &&
         fs::exists(work / (line.voice + ".csv"));
}

// The pack of every voice and table, written beside the old one and put in its place.
bool WritePack(const std::vector<VoicedLine>& lines, const fs::path& work, const fs::path& pack, std::string* error) {
  GFilePack builder;
  if (builder.BeginBuild(uint32_t(lines.size() * 2)) != 0) {
    *error = "cannot build the pack";
    return false;
  }
  for (const VoicedLine& line : lines)
    for (const char* extension : {".eog", ".csv"}) {
      std::string bytes;
      GFileMem memory;
      const std::string name = line.voice + extension;
      if (!ReadFile(work / name, &bytes) || memory.Allocate(uint32_t(bytes.size())) != 0) {
        *error = "cannot read " + (work / name).string();
        return false;
      }
      std::copy(bytes.begin(), bytes.end(), memory.GetBuffer());
      if (builder.AddMemory(name.c_str(), memory) != 0) {
        *error = "cannot add " + name + " to the pack";
        return false;
      }
    }
  const fs::path part = pack.string() + ".new";
  if (builder.WriteAll(platform::EnginePath(part.string()).c_str()) != 0) {
    *error = "cannot write " + part.string();
    return false;
  }
  std::error_code failed;
  fs::rename(part, pack, failed);
  if (failed) *error = "cannot replace " + pack.string();
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const fs::path game = argv[1], work = game / "voice-made", pack = game / "voice" / "orvo_wave.pck";
  std::string scenario;
  if (!ReadFile(argv[2], &scenario)) return Fail(std::string("cannot read ") + argv[2]);
  const std::vector<VoicedLine> lines = VoicedLines(scenario);
  std::error_code failed;
  fs::create_directories(work, failed);
  fs::create_directories(pack.parent_path(), failed);
  if (failed) return Fail("cannot make the folders in " + game.string());

  std::string names, error;
  bool changed = !fs::exists(pack);
  for (const VoicedLine& line : lines) {
    names += line.voice + "\n";
    if (Unchanged(line, work)) continue;
    if (!MakeVoice(line, work, &error)) return Fail(error);
    changed = true;
  }
  // The pack follows the list of voices too (a line that lost its voice leaves it).
  std::string packed;
  if (!ReadFile(work / "pack.list", &packed) || packed != names) changed = true;
  if (!changed) return 0;
  if (!WritePack(lines, work, pack, &error)) return Fail(error);
  if (!WriteFile(work / "pack.list", names)) return Fail("cannot write in " + work.string());
  return 0;
}
