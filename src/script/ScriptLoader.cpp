// MOSceMain's compile driver and loader.
#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/GFileMem.h"
#include "base/GSecret.h"
#include "platform/files.h"
#include "base/ByteStream.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "script/ScriptTexts.h"
#include "script/SourceAnalyzer.h"

MOSceMain g_sceMain;

namespace {

// Only a result of 0 counts as loaded here, while script::LoadSourceFile also accepts kZeroCount
// for an empty source.
bool LoadFile(const std::string& path, GFileMem* file) { return file->LoadFromFile(path.c_str(), 0) == 0; }

// Copies the bytes into a memory file and writes that out; false when the buffer or the write
// fails.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  GFileMem file;
  file.Allocate(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) {
    if (file.GetBuffer() == nullptr) return false;
    std::memcpy(file.GetBuffer(), bytes.data(), bytes.size());
  }
  file.Seek(0);
  // With no bytes there is nothing to copy, so the file is created and closed at once: an empty
  // list still leaves an empty file.
  if (bytes.empty()) return file.CreateWrite(path.c_str()) == 0 && file.Close() == 0;
  return file.SaveToFile(path.c_str(), static_cast<uint32_t>(bytes.size())) == 0;
}

}  // namespace

// The lines are cleared first because CompileScriptFiles returns before touching them when the
// source cannot be read; otherwise the last compile's messages would remain. Without definitions
// of its own the object compiles against g_sceSystem.
bool MOSceMain::CompileScript(const std::string& name) {
  compileLogLines_.clear();
  return script::CompileScriptFiles(folder_, name, hooks_, resources_, definitions_ ? definitions_ : &g_sceSystem,
                                    &compileLogLines_);
}

bool script::CompileScriptFiles(const std::string& folder, const std::string& name, const ScriptHooks& hooks,
                                ScriptResources* resources, const MOSceSystem* definitions,
                                std::vector<std::string>* logLines) {
  GFileMem source;
  if (!script::LoadSourceFile(folder + name + ".txt", &source)) return false;
  // Owns the folder resources made below; it has to outlive the compiler, which is given only the
  // raw pointer.
  std::unique_ptr<script::ScriptResources> folderResources;
  if (resources == nullptr) {
    folderResources = script::MakeFolderResources(folder, hooks.picturePackNames);
    resources = folderResources.get();
  }
  script::CompileLog log(folder + "compile.log");
  script::ScriptCompiler compiler(log, hooks, resources, definitions);
  bool ok = compiler.Compile(source.GetBuffer(), static_cast<uint32_t>(source.GetMemSize()));
  if (ok) {
    // The compiled files go to the game folder, where the loader reads them.
    const std::vector<uint8_t>& image = compiler.Image();
    GFileMem plain, enciphered;
    plain.Allocate(static_cast<uint32_t>(image.size()));
    ok = plain.GetBuffer() != nullptr;
    if (ok) std::memcpy(plain.GetBuffer(), image.data(), image.size());
    GSecretFile cipher;
    // Each step runs only if the ones before it succeeded, so a failed cipher or save leaves
    // modebug.bin untouched.
    ok = ok && cipher.EncryptFile(&plain, &enciphered) == 0 &&
         enciphered.SaveToFile((folder + name + ".dat").c_str(), 0) == 0;
    // The name is fixed per folder, not per script, so each successful compile replaces the
    // previous line records.
    ok = ok && SaveBytes(folder + "modebug.bin", compiler.LineRecordBytes());
  }
  // Reached after failed compiles too, so the caller gets the log lines either way.
  log.Finish();
  *logLines = log.Lines();
  return ok;
}

// Mode 2 only compiles and returns false even on success, so the result says nothing about that
// compile. Mode 3 compiles when there is a source and then loads the result; without one it loads
// the stored .dat. Other modes load the .dat as it is.
bool MOSceMain::LoadScript(const std::string& name, int32_t mode) {
  platform::DeleteFile(folder_ + "compile.log");
  std::string sourcePath = folder_ + name + ".txt";
  GFile probe;
  bool haveSource = probe.OpenRead(sourcePath.c_str()) == 0;
  probe.Close();
  if (haveSource && mode == 2) {
    CompileScript(name);
    return false;
  }
  if (!haveSource && mode == 2) return false;
  if (haveSource && mode == 3 && !CompileScript(name)) return false;

  // A stored file is the image plus the cipher's header; a larger one is refused unread.
  std::string compiledPath = folder_ + name + ".dat";
  GFile compiled;
  if (compiled.OpenRead(compiledPath.c_str()) != 0) return false;
  int32_t storedSize = compiled.GetSize();
  compiled.Close();
  if (storedSize < 0 || static_cast<uint32_t>(storedSize) > script::ScriptImage::kMaxImageSize + GSecret::kHeaderSize)
    return false;
  GFileMem stored, plain;
  if (!LoadFile(compiledPath, &stored)) return false;
  GSecretFile cipher;
  if (cipher.DecryptFile(&stored, &plain) != 0) return false;
  // Decryption leaves the position at the end of the plain data, and that is the length; nothing
  // may seek the file between the two calls.
  uint32_t length = static_cast<uint32_t>(plain.GetPos());
  if (length > script::ScriptImage::kMaxImageSize) return false;
  std::vector<uint8_t> image(plain.GetBuffer(), plain.GetBuffer() + length);
  // The position and debug lists below change only once the image has been accepted.
  if (!image_.Load(std::move(image))) return false;
  position_ = kFirstRecord;
  debugDisplay_ = mode == 1 || mode == 5 || mode == 6 || mode == 8;
  // Cleared in every mode, so that a load without debug display does not keep the previous
  // script's lines.
  lineRecords_.clear();
  numberedLines_.clear();
  if (debugDisplay_) {
    LoadLineRecords();
    LoadNumberedLines(sourcePath);
  }
  return true;
}

// A file that cannot be loaded just leaves the list empty; the script still runs.
void MOSceMain::LoadLineRecords() {
  GFileMem file;
  if (!LoadFile(folder_ + "modebug.bin", &file)) return;
  // A record is four 32-bit numbers, 16 bytes. A partial one at the end is dropped: 50 bytes give
  // 3 records, and the reader sees only the first 48, which ends the loop below.
  size_t count = std::min<size_t>(static_cast<size_t>(file.GetMemSize()) / 16, kMaxDebugLines);
  ByteReader in(file.GetBuffer(), count * 16);
  script::LineRecord r;
  while (in.I32(&r.after) && in.I32(&r.lineBefore) && in.I32(&r.line) && in.I32(&r.at)) lineRecords_.push_back(r);
}

// One entry per source line, "n text" with n from 1, so that entry k is line k + 1.
void MOSceMain::LoadNumberedLines(const std::string& sourcePath) {
  GFileMem file;
  if (!LoadFile(sourcePath, &file)) return;
  const char* text = reinterpret_cast<const char*>(file.GetBuffer());
  size_t size = static_cast<size_t>(file.GetMemSize()), start = 0;
  while (start < size) {
    if (numberedLines_.size() >= kMaxDebugLines) {
      // The lines read so far are kept and LoadScript still succeeds.
      if (hooks_.messageBox) hooks_.messageBox("SYSTEM", scripttext::kDebugLinesFull, 0);
      return;
    }
    const void* lf = std::memchr(text + start, '\n', size - start);
    size_t end = lf ? static_cast<const char*>(lf) - text : size;
    // Drops the CR of a CR LF ending. Testing end > start first keeps an empty first line from
    // reading before the text.
    size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
    numberedLines_.push_back(std::to_string(numberedLines_.size() + 1) + " " +
                             std::string(text + start, cut - start));
    // Steps over the LF. "a\r\nb" gives "1 a" and "2 b"; without a last LF, start ends up past
    // size and the loop stops. A final LF adds no empty entry.
    start = end + 1;
  }
}
