/*
 * Turns a word of the script source into the description of its command. One constant table holds
 * the commands, and a hash map built over it leads from each name, folded to lower case, to its
 * table entry. The compiler looks up each non-empty token of its main loop here: a null result
 * makes the token a message line, a Special kind picks a handwritten routine, and Special::None
 * has the opcode written and the operand letters followed one by one. The pointers handed out lead
 * into the static table, so they stay valid and callers never free them.
 */
#include "script/ScriptCommands.h"

#include <string>
#include <unordered_map>

namespace script {
namespace {

using S = Special;

// Grouped by family as the scenario writers' command list is.
const CommandDef kCommands[] = {
    // Animation
    {S::None, 152, "tiiiii", {"AnimeStart"}},
    {S::None, 153, "tiiiii", {"AnimeStartBack"}},
    {S::None, 154, "i", {"AnimeStop"}},
    {S::None, 157, "", {"AnimeStage"}},
    {S::None, 158, "", {"AnimeStageEnd"}},
    // Flow and system
    {S::None, 220, "ii", {"Program"}},
    {S::None, 150, "i", {"Sleep", "Wait"}},
    {S::CompileLevel, 0, "", {"CompileLevel"}},
    {S::None, 151, "t", {"WordInit"}},
    {S::None, 156, "b", {"ShowWindow", "SW"}},
    {S::None, 205, "", {"CardSelectLoad", "CSL"}},
    {S::Label, 0, "", {"Label", "$"}},
    {S::Goto, 0, "", {"Goto", "g"}},
    {S::Gosub, 0, "", {"Gosub", "gs"}},
    {S::None, 13, "", {"Return"}},
    {S::None, 14, "", {"SkipStop"}},
    {S::None, 15, "", {"AutoStop"}},
    {S::None, 20, "t", {"SaveStatus", "SS"}},
    {S::None, 21, "s", {"AutoSave", "AS"}},
    {S::None, 22, "i", {"FlowAutoSave"}},
    {S::FlowOn, 0, "", {"FlowOn"}},
    {S::If, 0, "", {"if"}},
    {S::Else, 0, "", {"else"}},
    {S::Endif, 0, "", {"endif"}},
    // Flags
    {S::None, 38, "dii", {"FlagRand"}},
    {S::None, 57, "div", {"F2FRand"}},
    {S::None, 25, "dv", {"FlagAdd"}},
    {S::None, 27, "dv", {"FlagMul"}},
    {S::None, 28, "dv", {"FlagDiv"}},
    {S::None, 29, "dv", {"FlagExc"}},
    {S::None, 26, "dv", {"FlagSub"}},
    {S::None, 30, "dv", {"FlagSet"}},
    {S::None, 34, "d", {"FlagGetMovie"}},
    {S::None, 31, "t", {"FlagCg"}},
    {S::None, 32, "t", {"FlagDic"}},
    {S::None, 33, "t", {"FlagAnime"}},
    {S::FlagCheck, 0, "", {"FlagCheck"}},
    {S::FlagCheckCall, 0, "", {"FlagCheckG", "FlagCheckGosub"}},
    // Movie and waiting
    {S::None, 141, "it", {"MoviePlay", "MV"}},
    {S::None, 142, "it", {"MoviePlayLoop", "MVL"}},
    {S::None, 143, "", {"MovieStop"}},
    {S::None, 203, "", {"KeyWait"}},
    {S::None, 204, "", {"KeyWaitMovie"}},
    // Pictures
    {S::None, 75, "p", {"CgFull", "CF"}},
    {S::None, 79, "pvvvvvvvv", {"CgFullBokashi", "CFB"}},
    {S::None, 77, "vvv", {"CgFullMove", "CFM"}},
    {S::None, 78, "vvrrrrrr", {"CgFullAxeMove", "CFAM"}},
    {S::None, 76, "p", {"CgFullRep", "CFR"}},
    {S::None, 90, "i", {"ColorFilter", "CFTYPE"}},
    {S::None, 91, "rrr", {"ColorFilterColor", "CFTYPECOLOR"}},
    {S::None, 81, "bvv", {"CgMidPos", "CMP"}},
    {S::None, 82, "bvv", {"EmoteCgMidPos", "ECMP"}},
    {S::None, 80, "vp", {"CgMidAuto", "CMA"}},
    {S::None, 92, "bpvvvvvvvv", {"CgMidBokashi", "CMB"}},
    {S::None, 83, "bp", {"CgMidReplace", "CMR"}},
    {S::None, 84, "v", {"CgMidClear", "CMC"}},
    {S::None, 85, "", {"CgMidShow", "CMS"}},
    {S::None, 86, "vvvbv", {"CgMidMove", "CMM"}},
    {S::None, 87, "vvvrrrrrr", {"CgMidAxeMove", "CMAM"}},
    {S::None, 88, "vvvbvr", {"EmoteCgMidMove", "ECMM"}},
    {S::None, 89, "bvvbi", {"CgMidMoveBR", "CMMBR"}},
    // E-mote
    {S::None, 117, "vi", {"EmoteStack"}},
    {S::None, 118, "v", {"EmoteStop"}},
    {S::None, 119, "vi", {"EmoteWaitTime"}},
    {S::None, 115, "vai", {"CgEmoteAnimSet", "EMT"}},
    {S::None, 116, "vt", {"EmoteWaitPose", "CgEmoteWaitAnimSet"}},
    // Screen moves
    {S::None, 108, "ii", {"Zoom"}},
    {S::None, 113, "iiii", {"ZoomIn"}},
    {S::None, 112, "iiii", {"MoveAll", "MoveA"}},
    {S::None, 114, "iiii", {"MoveAllEnd", "MoveAE"}},
    {S::None, 109, "iiiii", {"SizeMid"}},
    {S::None, 111, "iii", {"EmoteSizeChange"}},
    {S::None, 93, "bssvvvvvbp", {"CutIn", "CI"}},
    {S::None, 94, "bvvvb", {"CutOut", "CO"}},
    // Queries
    {S::None, 159, "d", {"TimeGet", "timeGetTime"}},
    {S::None, 160, "d", {"GetSEPPlayNow", "GSEPN"}},
    {S::None, 161, "d", {"SkipGet"}},
    {S::None, 165, "d", {"ClickGet"}},
    {S::None, 162, "d", {"CtrlGet"}},
    {S::None, 163, "d", {"MemoryGet"}},
    {S::None, 164, "d", {"EndingListNoGet"}},
    // Game screens
    {S::None, 167, "i", {"DicwordButton"}},
    {S::None, 206, "", {"PrincessSelect"}},
    {S::None, 207, "iiiitt", {"SaiminPartLoad"}},
    // Effects
    {S::None, 95, "e", {"EffectNowait", "EFNW"}},
    {S::None, 100, "", {"EffectShakeStop", "EFSHAKESTOP"}},
    {S::None, 97, "iii", {"EffectBokashi", "EFB"}},
    {S::None, 96, "e", {"Effect", "EF"}},
    {S::None, 101, "i", {"EFENV"}},
    {S::None, 102, "", {"EFENVSTOP"}},
    {S::None, 103, "", {"EFENVSTOPNOREMOVE", "EFENVSTOPNR"}},
    {S::None, 105, "bbb", {"ColorFill", "CFill"}},
    {S::None, 106, "bbb", {"Dark"}},
    {S::None, 107, "bbb", {"Light"}},
    // Sound
    {S::None, 130, "b", {"MusicPlay", "MP"}},
    {S::None, 131, "", {"MusicStop", "MS"}},
    {S::None, 132, "s", {"MusicStopFade", "MSF"}},
    {S::None, 139, "so", {"SoundEffectPlay", "SEP", "WavePlayDirect", "WPD"}},
    {S::None, 140, "s", {"SoundEffectPlayStop", "SEPS", "SepStop", "WS"}},
    {S::None, 135, "", {"SoundEffectPlayLoopStop", "SEPLS"}},
    {S::None, 136, "so", {"SoundEffectPlayLoopABCD", "SEPLAD"}},
    {S::None, 137, "s", {"SoundEffectPlayLoopStopABCD", "SEPLSAD"}},
    {S::None, 138, "", {"SoundEffectPlayLoopStopABCDALL", "SEPLSADALL"}},
    // Video marks
    {S::None, 2, "b", {"VideoStart", "VS"}},
    {S::None, 3, "", {"VideoEnd", "VE"}},
    {S::None, 4, "", {"EndingEnd"}},
    // Choices
    {S::SelectPrint, 0, "", {"SelectPrint", "SP"}},
    {S::None, 201, "b", {"SelectDefault", "SD"}},
    {S::None, 166, "bb", {"SelectSwitch"}},
    {S::Select, 0, "", {"Select"}},
    {S::Case, 0, "", {"case"}},
    {S::Break, 0, "", {"break"}},
    {S::Continue, 0, "", {"continue"}},
    {S::EndSelect, 0, "", {"endselect"}},
    // Text
    {S::None, 155, "t", {"ClearText", "ClearT"}},
    {S::None, 214, "", {"TextSet", "{"}},
    {S::None, 215, "", {"TextEnd", "}"}},
    {S::None, 216, "i", {"TextStartTime", "TST"}},
};

// Adds 32 to go from 'A' (65) to 'a' (97) and leaves digits, '$', '{' and the like alone, whatever
// the locale. The second byte of a Shift_JIS character can fall in the A to Z range and is then
// changed too. That cannot produce a false match, because the lead byte before it is outside ASCII
// and no keyword holds such a byte.
char FoldAsciiLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Works on a copy, so the caller's token keeps its case; a token that proves to be message text is
// stored from the original. Names and tokens must both pass through here, or a mixed-case name
// such as "SepStop" would never be found.
std::string Folded(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = FoldAsciiLetter(c);
  return key;
}

// Built on first use; keywords are ASCII, so folding ASCII letters is the whole comparison.
const std::unordered_map<std::string, const CommandDef*>& KeywordIndex() {
  // The static pointer is set once, by the lambda, on the first call. The map is never deleted, so
  // it also remains usable while other static objects are being destroyed at exit.
  static const auto* index = [] {
    auto* map = new std::unordered_map<std::string, const CommandDef*>();
    // The loop variable has to be a reference: the address stored in the map must be that of the
    // table element, not of a loop copy. Name places left out of an entry are null and are
    // skipped. An entry with four names gives four keys with the same pointer. Since emplace keeps
    // an existing key, the earlier entry wins if a name is listed twice.
    for (const CommandDef& command : kCommands)
      for (const char* name : command.names)
        if (name != nullptr) map->emplace(Folded(name), &command);
    return map;
  }();
  return *index;
}

}  // namespace

// Compares the whole token, never a prefix. "sepstop" finds the entry with opcode 140 and operands
// "s", so the compiler writes 140 and then reads one short operand; "sepstop1" gives null and is
// treated as message text.
const CommandDef* FindKeyword(std::string_view token) {
  const auto& index = KeywordIndex();
  auto found = index.find(Folded(token));
  return found == index.end() ? nullptr : found->second;
}

// Folds both sides and does not consult the table, so name may be any word in any case. It must
// not be null, since its length is found by reading up to the zero byte.
bool IsKeyword(std::string_view token, const char* name) { return Folded(token) == Folded(name); }

// The count is of entries, not of names, and follows the table by itself when a line is added.
// Entries with a Special kind are included with opcode 0 and no operands, so a caller has to look
// at special before it uses those two fields.
const CommandDef* CommandTable(int* count) {
  *count = static_cast<int>(sizeof(kCommands) / sizeof(kCommands[0]));
  return kCommands;
}

}  // namespace script
