// Definitions compiler: source keywords to the tagged record stream.
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteStream.h"
#include "base/GFileAnalyzeCpp.h"
#include "base/ByteStream.h"
#include "script/MOSceSystem.h"
#include "script/ScriptCommands.h"
#include "script/ScriptTexts.h"
#include "script/SourceAnalyzer.h"

class MOSceSystem::Compiler {
 public:
  Compiler(MOSceSystem& owner, std::vector<uint8_t>& out) : owner_(owner), out_(out), token_(GFileAnalyze::kTokenMax + 1) {}

  bool Run(const uint8_t* source, uint32_t size) {
    script::LoadAnalyzer(analyzer_, source, size);
    bool ok = true;
    while (ok && Next()) ok = Keyword(token_.data());
    out_ = writer_.Take();
    return ok;
  }

 private:
  bool Is(const std::string& token, const char* a, const char* b = nullptr) {
    return script::IsKeyword(token, a) || (b != nullptr && script::IsKeyword(token, b));
  }

  // One keyword and its operands; false only for a pattern without its end entry.
  bool Keyword(const std::string& k) {
    if (Is(k, "FlagCGNameSet", "FCGNS")) {
      Tag(2), Int(pictures_++), String(Token());
    } else if (Is(k, "FlagMVNameSet", "FMVNS")) {
      Tag(3), Int(movies_++), String(Token());
    } else if (Is(k, "FlagDicNameSet", "FDICNS")) {
      Tag(4), Int(words_++), String(Token()), String(Token());
    } else if (Is(k, "SaiminPartDebug")) {
      Tag(16), Int(Signed());
    } else if (Is(k, "SaiminPart")) {
      SaiminPart();
    } else if (Is(k, "SystemParts")) {
      owner_.SetSystemParts(script::ReadSystemPartNames(analyzer_));
    } else if (Is(k, "EMOTESizeSet")) {
      Tag(12), Double(static_cast<float>(analyzer_.ReadDouble(token_.data())));
    } else if (Is(k, "EMOTEVoiceSet")) {
      Tag(11), Group(2, false), String("}");
    } else if (Is(k, "EMOTEOffsetSet")) {
      Tag(19), Group(2, false), String("}");
    } else if (Is(k, "EmotePatSet")) {
      Tag(9), Int(Signed());
      std::string name = Token();
      String(name);
      return Group(2, true) || NoEnd(name);
    } else if (Is(k, "EmotePatWaitposeSet")) {
      std::string name = Token();
      Tag(10), String(name);
      return Group(3, true) || NoEnd(name);
    } else if (Is(k, "FlowText")) {
      Tag(18), Int(Unsigned()), String(Token());
    } else if (Is(k, "MemoryText")) {
      Tag(8), Int(Unsigned()), String(Token());
    } else if (Is(k, "SaveComment")) {
      Tag(7), String(Token()), String(Token());
    } else if (Is(k, "FlowXYSet")) {
      Tag(17);
      for (int i = 0; i < 4; ++i) Int(Unsigned());
    } else if (Is(k, "SetAnime", "SA")) {
      SetAnime();
    }
    return true;  // other tokens are passed over
  }

  // After one skipped token (the brace), groups of n tokens up to "}", each written as a
  // string. True when a group began with an empty token. For a pattern (endEntry) that group
  // is the end entry: the groups after it are read and not written, since a reader stops
  // there. The voice set is read up to its "}", so all of its groups are written.
  bool Group(int n, bool endEntry) {
    Next();
    bool ended = false;
    while (Next() && std::strcmp(token_.data(), "}") != 0) {
      std::vector<std::string> group{token_.data()};
      for (int i = 1; i < n; ++i) group.push_back(Token());
      if (ended && endEntry) continue;
      for (const std::string& token : group) String(token);
      ended = ended || group[0].empty();
    }
    return ended;
  }

  bool NoEnd(const std::string& name) {
    owner_.ShowBox("ScriptSystem", name + scripttext::kPatternNoEnd, script::kBoxWarning);
    return false;
  }

  void SaiminPart() {
    static const struct { const char* name; int32_t id; } kParts[] = {
        {"HEAD", 13}, {"CHEST", 14}, {"ARM_01", 15}, {"ARM_02", 16}, {"ARM_03", 17}, {"ARM_04", 18}, {"UNDER", 19}};
    Tag(15), Int(Signed());
    Next();
    while (Next() && std::strcmp(token_.data(), "}") != 0) {
      int32_t id = 0;
      for (const auto& part : kParts)
        if (script::IsKeyword(token_.data(), part.name)) id = part.id;
      Int(id);
      for (int i = 0; i < 4; ++i) Int(Signed());
    }
    Int(-1);
  }

  void SetAnime() {
    script::AnimeDefinition d;
    d.name = Token();
    d.kind = Unsigned();
    d.picture = Token();
    for (int32_t& v : d.values) v = Unsigned();
    d.extra = Signed();
    int32_t n = Unsigned();
    // The list holds N values and -1; values beyond its room are read and not kept.
    constexpr int32_t kRoom = static_cast<int32_t>(script::AnimeDefinition::kListSize) - 1;
    if (d.kind >= 0 && d.kind <= 2) {
      int32_t step = d.kind == 0 ? 0 : Signed();
      int32_t kept = 0;
      for (int32_t i = 0; i < n && (d.kind == 0 || i < kRoom); ++i) {
        int32_t value = d.kind == 0 ? Unsigned() : step * i;
        if (d.kind == 0 && analyzer_.LastResult() != 0) break;  // the text ended
        if (kept < kRoom) d.list[static_cast<size_t>(kept++)] = value;
      }
      d.list[static_cast<size_t>(kept)] = -1;
      d.count = kept;
    } else {
      d.count = n;
    }
    Tag(6);
    auto block = d.Encode();
    writer_.Bytes(block.data(), block.size());
  }

  bool Next() { return analyzer_.NextToken(token_.data()) == 0; }
  std::string Token() { return Next() ? std::string(token_.data()) : std::string(); }
  int32_t Signed() { return analyzer_.ReadInt(token_.data()); }
  int32_t Unsigned() { return analyzer_.ReadPattern(token_.data()); }

  void Int(int32_t value) { writer_.I32(value); }
  void Tag(int32_t tag) { Int(tag); }
  void String(const std::string& text) { writer_.String(text); }
  void Double(double value) { writer_.F64(value); }

  MOSceSystem& owner_;
  std::vector<uint8_t>& out_;
  ByteWriter writer_;
  GFileAnalyzeCpp analyzer_;
  std::vector<char> token_;
  int32_t pictures_ = 0, movies_ = 0, words_ = 0;
};

bool MOSceSystem::CompileDefinitions(const uint8_t* source, uint32_t size, std::vector<uint8_t>* stream) {
  stream->clear();
  return Compiler(*this, *stream).Run(source, size);
}
