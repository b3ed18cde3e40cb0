// Definitions reader: the tagged record stream into MOSceSystem's tables. Every field is
// checked against the stream; a damaged stream leaves the tables empty.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ByteStream.h"
#include "script/MOSceSystem.h"
#include "script/NameKey.h"
#include "script/ScriptTexts.h"

// Run takes a tag and Record reads that record's fields through the one cursor in_. Records carry
// no length, so fields are read in full even when their table has no room; stopping early would
// make the next tag start in the middle of a record.
class MOSceSystem::Reader {
 public:
  Reader(MOSceSystem& owner, const uint8_t* bytes, uint32_t size) : s_(owner), in_(bytes, size) {}

  bool Run() {
    while (in_.Left() > 0) {
      int32_t tag = 0;
      if (!Int(&tag) || !Record(tag)) return false;
    }
    // Shown after the whole stream is read, so each message comes at most once however many
    // entries were over. A full table is not a failure: the result stays true.
    if (patternsOver_ || poseOver_) s_.ShowBox("SCRIPTSYSTEM", scripttext::kPatternTableFull, 0);
    if (voicesOver_) s_.ShowBox("SCRIPTSYSTEM", scripttext::kVoiceSetFull, 0);
    return true;
  }

 private:
  bool Record(int32_t tag) {
    int32_t n = 0;
    std::string a, b;
    switch (tag) {
      case 2: case 3: {
        if (!Int(&n) || !String(&a)) return false;
        auto& names = tag == 2 ? s_.pictureNames_ : s_.movieNames_;
        int32_t& count = tag == 2 ? s_.pictureCount_ : s_.movieCount_;
        if (n >= 0 && n < static_cast<int32_t>(names.size())) names[static_cast<size_t>(n)] = a;
        // Counts records, not filled places: it goes up even when n is outside the table or
        // repeats an earlier number.
        ++count;
        return true;
      }
      case 4:
        if (!Int(&n) || !String(&a) || !String(&b)) return false;
        if (n >= 0 && n < kDictionaryWords) {
          s_.dictionaryNames_[static_cast<size_t>(n)] = a;
          s_.dictionaryTexts_[static_cast<size_t>(n)] = b;
        }
        ++s_.dictionaryCount_;
        return true;
      // The text is read only to reach the next tag; nothing is kept.
      case 5: return String(&a);
      case 6: {
        const uint8_t* block = nullptr;
        if (!in_.Block(script::AnimeDefinition::kSize, &block)) return false;
        s_.animes_.push_back(script::AnimeDefinition::Decode(block));
        return true;
      }
      case 7:
        if (!String(&a) || !String(&b)) return false;
        if (s_.saveComments_.size() < static_cast<size_t>(kSaveComments)) {
          // The index entry is made before the row is added, while size() is still the row's own
          // position. Its key comes from the cut name, the same text the row stores.
          s_.saveCommentIndex_.emplace(script::NameKey(Cut(a, 1000)), static_cast<int32_t>(s_.saveComments_.size()));
          s_.saveComments_.emplace_back(Cut(a, 1000), Cut(b, 1000));
        }
        return true;
      case 8: case 18: {
        if (!Int(&n) || !String(&a)) return false;
        bool memory = tag == 8;
        if (n >= 0 && n < (memory ? kMemoryTexts : kFlowTexts)) {
          (memory ? s_.memoryTexts_ : s_.flowTexts_)[static_cast<size_t>(n)] = Cut(a, memory ? 404 : 400);
          if (memory) s_.memoryUsed_[static_cast<size_t>(n)] = true;
        }
        return true;
      }
      case 9: return Pattern();
      case 10: return WaitPose();
      case 11: return VoiceSet();
      case 19: return OffsetSet();
      case 12: {
        double x = 0;
        if (!Double(&x)) return false;
        s_.sizeFactor_ = static_cast<float>(x);
        return true;
      }
      case 15: return PartSet();
      case 16: return Int(&s_.partDebug_);
      case 17: {
        std::array<int32_t, 4> v{};
        for (int32_t& x : v)
          if (!Int(&x)) return false;
        if (s_.flowPositions_.size() < static_cast<size_t>(kFlowPositions)) s_.flowPositions_.push_back(v);
        return true;
      }
      // Without a length an unknown record cannot be skipped, so reading ends here as a failure.
      default: return false;  // not a record of this file
    }
  }

  bool Pattern() {
    EmotePattern p;
    if (!Int(&p.number) || !String(&p.name)) return false;
    std::string variable, value;
    for (;;) {
      // The end entry is a full pair with an empty name, so both strings are read before the name
      // is tested.
      if (!String(&variable) || !String(&value)) return false;
      if (variable.empty()) break;
      if (p.variables.size() < static_cast<size_t>(kMaxVariables))
        p.variables.push_back(EmoteVariable{variable, std::strtof(value.c_str(), nullptr)});
    }
    p.position = static_cast<int32_t>(s_.patterns_.size());
    if (p.position < kPatterns) {
      // The key must be made before the move below empties p.
      s_.patternIndex_.emplace(script::NameKey(p.name), p.position);
      s_.patterns_.push_back(std::move(p));
    }
    // Raised by the pattern that takes the last place: with room for 3, the third is stored and
    // sets the flag. Once it is set, the short circuit stops the counting.
    patternsOver_ = patternsOver_ || ++patterns_ > kPatterns - 1;
    return true;
  }

  bool WaitPose() {
    EmoteWaitPose w;
    if (!String(&w.name)) return false;
    std::string variable, first, second;
    for (;;) {
      if (!String(&variable) || !String(&first) || !String(&second)) return false;
      if (variable.empty()) break;
      if (w.variables.size() < static_cast<size_t>(kMaxVariables))
        w.variables.push_back(EmoteWaitVariable{variable, std::strtof(first.c_str(), nullptr),
                                                std::strtof(second.c_str(), nullptr)});
    }
    if (s_.waitPoses_.size() < static_cast<size_t>(kWaitPoses)) {
      s_.waitPoseIndex_.emplace(script::NameKey(w.name), static_cast<int32_t>(s_.waitPoses_.size()));
      s_.waitPoses_.push_back(std::move(w));
    }
    poseOver_ = poseOver_ || ++poses_ > kWaitPoses - 1;
    return true;
  }

  bool VoiceSet() {
    std::string a, b;
    for (;;) {
      if (!String(&a)) return false;
      // The closing brace stands alone, without a second string, so it is tested before b is read;
      // the pattern loops read their whole group first.
      if (a == "}") break;
      if (!String(&b)) return false;
      if (s_.voicePairs_.size() < static_cast<size_t>(kVoicePairs)) s_.voicePairs_.emplace_back(Cut(a, 10), Cut(b, 256));
      voicesOver_ = voicesOver_ || ++voices_ > kVoicePairs - 1;
    }
    return true;
  }

  // Character codes and offsets up to "}"; codes beyond the table's room are read and not kept.
  bool OffsetSet() {
    std::string code, offset;
    for (;;) {
      if (!String(&code)) return false;
      if (code == "}") return true;
      if (!String(&offset)) return false;
      const float value = std::strtof(offset.c_str(), nullptr);
      // Checked after both strings are consumed, so a dropped entry leaves the cursor in place. An
      // offset such as 1e99 overflows to infinity in strtof and is not kept.
      if (s_.characterOffsets_.size() < static_cast<size_t>(kCharacterCodes) && !code.empty() && std::isfinite(value))
        s_.characterOffsets_.emplace_back(code, value);
    }
  }

  bool PartSet() {
    int32_t set = 0, id = 0;
    if (!Int(&set)) return false;
    for (int32_t part = 0;; ++part) {
      if (!Int(&id)) return false;
      // Any negative id ends the set. An id of 0, which the compiler writes for a part name it
      // does not know, is an ordinary entry.
      if (id < 0) return true;
      SaiminPartEntry entry;
      entry.id = id;
      for (int32_t& v : entry.values)
        if (!Int(&v)) return false;
      // The sets lie one after another in a flat table: part 1 of set 2 goes to 2 * kPartsPerSet +
      // 1. Without the limit on part, a long set would run into the places of the next one.
      if (set >= 0 && set < kPartSets && part < kPartsPerSet)
        s_.partSets_[static_cast<size_t>(set * kPartsPerSet + part)] = entry;
    }
  }

  // A text cut to fit a field of the given size with its terminator.
  static std::string Cut(const std::string& text, size_t field) {
    // For a field of 10, a text of 9 bytes stays whole and one of 10 is cut to 9. The cut counts
    // bytes, not characters.
    return text.size() < field ? text : text.substr(0, field - 1);
  }

  bool Int(int32_t* out) { return in_.I32(out); }
  bool Double(double* out) { return in_.F64(out); }
  bool String(std::string* out) {
    std::string_view text;
    if (!in_.String(&text)) return false;
    // The view does not own its text; the copy lets the tables outlive the stream.
    out->assign(text);
    return true;
  }

  MOSceSystem& s_;
  ByteReader in_;
  int32_t patterns_ = 0, poses_ = 0, voices_ = 0;
  bool patternsOver_ = false, poseOver_ = false, voicesOver_ = false;
};

bool MOSceSystem::ReadDefinitions(const uint8_t* stream, uint32_t size) {
  // Most tables are appended to, so a second load without this would add to the first. The Clear
  // after a failure removes the records stored before the damage was met.
  Clear();
  if (Reader(*this, stream, size).Run()) return true;
  Clear();
  return false;
}
