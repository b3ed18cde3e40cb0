/*
 * Decides whether a slot record can be restored and, if not, names the first reason.
 * CheckSlotRecord runs a Checker over text terminators, file names, script positions and numbers,
 * in that order. The checks report through Fail, and an empty result means the record passed. The
 * order matters, because names are read only after the text fields are known to end. MovieFileName
 * is shared with the restore, so the movie name checked here is the one played there.
 */
#include "shell/SlotCheck.h"

#include <cmath>
#include <cstring>

#include "core/SceneRecords.h"
#include "platform/files.h"

namespace {

using L = LiveRecord;

// Positions on the 1280 x 720 screen and moves from it: far beyond any scene, small enough
// that nothing overflows when the layers add offsets.
constexpr int32_t kPositionLimit = 1 << 20;
constexpr int32_t kScaleLimit = 100000;  // 100 times, in thousandths
constexpr int32_t kAnimeSideLimit = 8192;
constexpr int32_t kMusicLimit = 99;      // "bgm\NN"
constexpr int32_t kSetLimit = 1 << 16;   // E-mote variable sets of the definitions
constexpr int32_t kIntervalLimit = 3600 * 1000;
// Must equal the kind that the restore runs as a shake. A shake record of another kind is not run
// there, so its fields are not checked here.
constexpr int32_t kTransitionShake = 71;

// Holds references to the caller's record and query and must not outlive them; CheckSlotRecord
// uses it as a temporary within one expression.
class Checker {
 public:
  Checker(const LiveRecord& record, const RecordStartQuery& isRecordStart)
      : r_(record), bytes_(record.Bytes().data()), isRecordStart_(isRecordStart) {}

  std::string Run() {
    if (!r_.InUse()) return "slot not in use";
    Texts();
    Names();
    Script();
    Numbers();
    return why_;
  }

 private:
  // The first reason wins: later failures leave it unchanged, so checks may go on after one has
  // failed.
  void Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
  }
  // The search stops at the field's width, so a text that fills its field with no zero byte fails
  // instead of running into the next field.
  bool Terminated(size_t at, size_t width) const { return std::memchr(bytes_ + at, 0, width) != nullptr; }
  void Text(size_t at, size_t width, const std::string& field) {
    if (!Terminated(at, width)) Fail(field + " not terminated");
  }
  // An empty name means that nothing was shown or played there, which the restore skips, so it
  // passes.
  void Name(const std::string& name, const std::string& field) {
    if (!name.empty() && !platform::IsNameInsideFolder(name)) Fail(field + " outside the game folder");
  }
  // Both ends are allowed. The 64-bit parameters take 32-bit fields without loss.
  void Range(int64_t value, int64_t low, int64_t high, const std::string& field) {
    if (value < low || value > high) Fail(field + " out of range");
  }
  // The finite test is needed for NaN, which compares false with the limit and would otherwise
  // pass.
  void Real(double value, const std::string& field) {
    if (!std::isfinite(value) || std::fabs(value) > kPositionLimit) Fail(field + " out of range");
  }
  void Position(int64_t value, const std::string& field) { Range(value, -kPositionLimit, kPositionLimit, field); }
  static std::string Nth(const char* field, int32_t k) { return std::string(field) + " " + std::to_string(k); }

  void Texts() {
    Text(L::kStatusText, L::kStatusTextSize, "caption");
    Text(L::kBackground, L::kNameSize, "background");
    Text(L::kMovieName, L::kNameSize, "movie");
    for (int32_t s = 0; s < L::kSlots; ++s) {
      Text(L::kSlotNames + L::kNameSize * s, L::kNameSize, Nth("character", s));
      // Wait-pose names have a width of their own, so their stride differs from that of the other
      // names.
      Text(L::kWaitPoseNames + L::kWaitPoseNameSize * s, L::kWaitPoseNameSize, Nth("wait pose", s));
    }
    for (int32_t k = 0; k < L::kAnimeSlots; ++k) Text(L::kAnimeNames + L::kNameSize * k, L::kNameSize, Nth("animation", k));
    // The byte offset counts channels from 0 but the reason counts from 1, as AmbientName does: n
    // = 0 is reported as "ambient 1".
    for (int32_t n = 0; n < L::kAmbientChannels; ++n)
      Text(L::kAmbientNames + L::kNameSize * n, L::kNameSize, Nth("ambient", n + 1));
  }

  void Names() {
    if (!why_.empty()) return;  // names are read only from terminated fields
    Name(r_.Background(), "background");
    for (int32_t s = 0; s < L::kSlots; ++s) Name(r_.SlotName(s), Nth("character", s));
    for (int32_t k = 0; k < L::kAnimeSlots; ++k) Name(r_.AnimeName(k), Nth("animation", k));
    for (int32_t n = 1; n <= L::kAmbientChannels; ++n) Name(r_.AmbientName(n), Nth("ambient", n));
    if (!r_.MovieName().empty()) {
      std::string file = MovieFileName(r_.MovieName());
      // A saved path ending in a separator leaves no file name. Name would let the empty string
      // pass, so it is refused here.
      if (file.empty()) Fail("movie without a file name");
      Name(file, "movie");
    }
  }

  void Script() {
    Range(r_.StackDepth(), 0, L::kStackSize, "subroutine depth");
    // The depth bounds the loop below, so no return offset is read until it is known to fit the
    // stack. A failure from an earlier group also ends the check here.
    if (!why_.empty()) return;
    for (int32_t k = 0; k < r_.StackDepth(); ++k)
      if (!isRecordStart_(r_.ReturnOffset(k))) Fail(Nth("return offset", k) + " not a record");
    // The same choice as the restore makes: with A = 0 and B = 480 the script resumes at 480, so
    // 480 is the offset tested.
    int32_t resume = r_.ResumeA() != 0 ? r_.ResumeA() : r_.ResumeB();
    if (!isRecordStart_(resume)) Fail("script position not a record");
  }

  void Numbers() {
    Range(r_.MusicNumber(), 0, kMusicLimit, "music");
    Position(r_.BackgroundTargetX(), "background x");
    Position(r_.BackgroundTargetY(), "background y");
    for (int32_t s = 0; s < L::kSlots; ++s) {
      Position(r_.AnchorX(s), Nth("anchor x", s));
      Position(r_.AnchorY(s), Nth("anchor y", s));
      Position(r_.EmoteX(s), Nth("E-mote x", s));
      Position(r_.EmoteY(s), Nth("E-mote y", s));
      Range(r_.EmoteScale(s), 0, kScaleLimit, Nth("E-mote scale", s));
      Range(r_.EmoteFlag(s), 0, 1, Nth("E-mote flag", s));
      Range(r_.WaitPoseInterval(s), 0, kIntervalLimit, Nth("wait-pose interval", s));
      // The lower bound is -1, so a set field may hold that value as well as a set number.
      for (int32_t k = 0; k < L::kEmoteSetCount; ++k) Range(r_.EmoteSet(s, k), -1, kSetLimit, Nth("variable set", s));
      Real(r_.StandX(s), Nth("standing point x", s));
      Real(r_.StandY(s), Nth("standing point y", s));
    }
    for (int32_t k = 0; k < L::kAnimeSlots; ++k) {
      Position(r_.AnimeX(k), Nth("animation x", k));
      Position(r_.AnimeY(k), Nth("animation y", k));
      Range(r_.AnimeWidth(k), 0, kAnimeSideLimit, Nth("animation width", k));
      Range(r_.AnimeHeight(k), 0, kAnimeSideLimit, Nth("animation height", k));
    }
    Range(r_.MovieLoop(), 0, 1, "movie loop");
    Range(r_.MovieLayerMode(), 0, 1, "movie layer mode");
    Real(r_.ScreenMoveX(), "screen move x");
    Real(r_.ScreenMoveY(), "screen move y");
    TransitionParam shake = TransitionParam::Load(r_.ShakeRecord());
    if (shake.kind == kTransitionShake) {
      Real(shake.amplitudeX, "shake x");
      Real(shake.amplitudeY, "shake y");
      Range(shake.interval, 0, kIntervalLimit, "shake interval");
      Range(shake.duration, 0, kIntervalLimit, "shake time");
    }
  }

  const LiveRecord& r_;
  const uint8_t* bytes_;
  const RecordStartQuery& isRecordStart_;
  std::string why_;
};

}  // namespace

std::string CheckSlotRecord(const LiveRecord& record, const RecordStartQuery& isRecordStart) {
  return Checker(record, isRecordStart).Run();
}

std::string MovieFileName(const std::string& savedPath) {
  // The last separator found as the engine finds them: never the second byte of a
  // double-byte character.
  size_t start = 0;
  for (size_t i = 0; i < savedPath.size(); ++i) {
    auto c = static_cast<unsigned char>(savedPath[i]);
    // These are the lead bytes of Shift-JIS characters. The second byte can be 0x5C, as in 83 5C,
    // and would be taken for a backslash if it were not skipped.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++i;
      continue;
    }
    // For "C:\mov\op.mpg" start moves to 2, 3 and then 7, giving "op.mpg". Without a separator it
    // stays 0 and the whole text is returned.
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return savedPath.substr(start);
}
