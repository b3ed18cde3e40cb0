// MOSceSystem: start-up loading, the lookups over its tables.
#include "script/MOSceSystem.h"

#include <algorithm>
#include <cstring>

#include "base/GFileMem.h"
#include "base/GSecret.h"
#include "base/GString.h"
#include "script/NameKey.h"
#include "script/SourceAnalyzer.h"

MOSceSystem g_sceSystem;

namespace {

// One lasting empty string, so that lookups returning a reference have something to refer to when
// the index is out of range.
const std::string kEmpty;

const std::string& At(const std::vector<std::string>& table, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : kEmpty;
}

// First position below count whose name equals name without regard to case, or -1.
int32_t FindIn(const std::vector<std::string>& table, int32_t count, const std::string& name) {
  // Clear gives the tables their full size with blank entries, so stopping at count keeps an empty
  // name from matching an unused place. The table size is a bound too, since before the first
  // Clear the vectors hold nothing.
  int32_t end = std::min<int32_t>(count, static_cast<int32_t>(table.size()));
  for (int32_t i = 0; i < end; ++i)
    if (GCompareNoCase(table[static_cast<size_t>(i)].c_str(), name.c_str()) == 0) return i;
  return -1;
}

// The maps are searched by NameKey, so whatever fills them must store keys made by the same
// function.
int32_t Lookup(const std::unordered_map<std::string, int32_t>& index, const std::string& name) {
  auto found = index.find(script::NameKey(name));
  return found == index.end() ? -1 : found->second;
}

}  // namespace

bool MOSceSystem::LoadDefinitions(const std::string& name, int32_t mode) {
  GFileMem source;
  bool haveSource = script::LoadSourceFile(folder_ + name + ".txt", &source);
  if (haveSource && (mode == 2 || mode == 3 || mode == 4)) {
    std::vector<uint8_t> stream;
    bool ok = CompileDefinitions(source.GetBuffer(), static_cast<uint32_t>(source.GetMemSize()), &stream);
    if (ok) {
      // Written to the game folder, where it is read back.
      GFileMem plain, enciphered;
      plain.Allocate(static_cast<uint32_t>(stream.size()));
      // An empty stream is valid, so a null buffer counts as a failure only when there are bytes
      // to copy.
      ok = stream.empty() || plain.GetBuffer() != nullptr;
      if (ok && !stream.empty()) std::memcpy(plain.GetBuffer(), stream.data(), stream.size());
      GSecretFile cipher;
      // The chain stops at the first failure, so the .dat file is not written unless enciphering
      // succeeded.
      ok = ok && cipher.EncryptFile(&plain, &enciphered) == 0 &&
           enciphered.SaveToFile((folder_ + name + ".dat").c_str(), 0) == 0;
    }
    if (!ok || mode == 4) return false;
  }
  Clear();
  GFileMem stored, plain;
  if (stored.LoadFromFile((folder_ + name + ".dat").c_str(), 0) != 0) return true;  // optional
  GSecretFile cipher;
  if (cipher.DecryptFile(&stored, &plain) != 0) return true;  // unreadable: tables stay empty
  ReadDefinitions(plain.GetBuffer(), static_cast<uint32_t>(plain.GetPos()));
  return true;
}

// Tables addressed by number get their full size of blank entries, while lists that grow are
// emptied. The system part names are left alone: the compile sets them, and LoadDefinitions runs
// it before this, so clearing them here would lose them. Pointers obtained from Pattern, WaitPose
// and SaveCommentFor are invalid afterwards.
void MOSceSystem::Clear() {
  for (auto [table, size] : {std::pair{&pictureNames_, kPictureNames}, {&movieNames_, kMovieNames},
                             {&dictionaryNames_, kDictionaryWords}, {&dictionaryTexts_, kDictionaryWords},
                             {&memoryTexts_, kMemoryTexts}, {&flowTexts_, kFlowTexts}})
    table->assign(static_cast<size_t>(size), std::string());
  pictureCount_ = movieCount_ = dictionaryCount_ = 0;
  saveComments_.clear();
  saveCommentIndex_.clear();
  patterns_.clear();
  patternIndex_.clear();
  waitPoses_.clear();
  waitPoseIndex_.clear();
  sizeFactor_ = 1.0f;
  characterOffsets_.clear();
  animes_.clear();
  memoryUsed_.assign(kMemoryTexts, false);
  flowPositions_.clear();
  voicePairs_.clear();
  partSets_.assign(kPartSets * kPartsPerSet, SaiminPartEntry{});
  partDebug_ = 0;
}

void MOSceSystem::SetSystemParts(std::vector<std::string> names) {
  // The list keeps the given order and spelling for SystemParts, while the key set serves
  // IsSystemPart.
  systemParts_ = std::move(names);
  systemPartKeys_.clear();
  for (const std::string& name : systemParts_) systemPartKeys_.insert(script::NameKey(name));
}

void MOSceSystem::ShowBox(const char* caption, const std::string& text, uint32_t flags) const {
  if (hooks_.messageBox) hooks_.messageBox(caption, text, flags);
}

const std::string& MOSceSystem::PictureName(int32_t index) const { return At(pictureNames_, index); }
const std::string& MOSceSystem::MovieName(int32_t index) const { return At(movieNames_, index); }
const std::string& MOSceSystem::DictionaryName(int32_t index) const { return At(dictionaryNames_, index); }
const std::string& MOSceSystem::DictionaryText(int32_t index) const { return At(dictionaryTexts_, index); }
int32_t MOSceSystem::FindPicture(const std::string& name) const { return FindIn(pictureNames_, pictureCount_, name); }
int32_t MOSceSystem::FindMovie(const std::string& name) const { return FindIn(movieNames_, movieCount_, name); }
int32_t MOSceSystem::FindDictionaryWord(const std::string& name) const {
  return FindIn(dictionaryNames_, dictionaryCount_, name);
}

const std::string* MOSceSystem::SaveCommentFor(const std::string& label) const {
  int32_t i = Lookup(saveCommentIndex_, label);
  return i < 0 ? nullptr : &saveComments_[static_cast<size_t>(i)].second;
}

int32_t MOSceSystem::PatternIndex(const std::string& name) const { return Lookup(patternIndex_, name); }

// The result of PatternIndex can be passed unchecked, as -1 finds no pattern and gives -1 again. A
// pattern at index 0 defined with number 12 yields 12.
int32_t MOSceSystem::PatternNumber(int32_t index) const {
  const EmotePattern* p = Pattern(index);
  return p ? p->number : -1;
}

const EmotePattern* MOSceSystem::Pattern(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < patterns_.size() ? &patterns_[static_cast<size_t>(index)] : nullptr;
}

int32_t MOSceSystem::WaitPoseIndex(const std::string& name) const { return Lookup(waitPoseIndex_, name); }

const EmoteWaitPose* MOSceSystem::WaitPose(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < waitPoses_.size() ? &waitPoses_[static_cast<size_t>(index)] : nullptr;
}

bool MOSceSystem::IsSystemPart(const std::string& name) const {
  return systemPartKeys_.count(script::NameKey(name)) != 0;
}

const std::string& MOSceSystem::MemoryText(int32_t n) const { return At(memoryTexts_, n); }
bool MOSceSystem::MemoryTextUsed(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < memoryUsed_.size() && memoryUsed_[static_cast<size_t>(n)];
}
const std::string& MOSceSystem::FlowText(int32_t n) const { return At(flowTexts_, n); }

// Sets lie one after another, so set 2, part 5 is entry 2 * 20 + 5 = 45. Part has its own range
// check because part 25 of set 0 would otherwise land on part 5 of set 1. The size test covers the
// time before Clear has filled the table. The fallback entry has id -1, the mark for empty.
const SaiminPartEntry& MOSceSystem::PartSetEntry(int32_t set, int32_t part) const {
  static const SaiminPartEntry kNone;
  size_t at = static_cast<size_t>(set * kPartsPerSet + part);
  if (set < 0 || set >= kPartSets || part < 0 || part >= kPartsPerSet || at >= partSets_.size()) return kNone;
  return partSets_[at];
}
