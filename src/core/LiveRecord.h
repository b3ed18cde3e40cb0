/*
 * Gives names and types to fixed offsets in a byte buffer, so that the buffer can be stored or
 * loaded as it is. Getters decode from the bytes and setters encode into them at once through
 * ByteRecord; the class adds no data of its own, so copying the bytes copies the whole state.
 * Indexed accessors check the index first, then add index times width to the field's offset.
 * TerminateTexts is for records filled from outside and ends each named text within its field.
 */
#pragma once
// The live record of the running game (23856 bytes), also the layout of each save slot:
// save time and status text, the script's resume positions and subroutine stack, the
// scene (background, character slots, E-mote settings, effects, animations, movie,
// ambient loops), the local flags and the choice visibility. Offsets are those of the
// stored file; indexed fields outside their count read as 0 and are not written. Bytes
// without a named field are kept unchanged.
#include <cstdint>
#include <string>

#include "core/ByteRecord.h"

class LiveRecord : public ByteRecord<23856> {
 public:
  // An array takes its count times its element width and often reaches exactly to the next offset:
  // kAnchorX 432 plus 10 times 4 is 472, kAnchorY. Raising a count or width can therefore overlap
  // the neighbour, and moving an offset would misread files already stored. Gaps, such as bytes
  // 109 to 111 after the status text, belong to no named field.
  static constexpr size_t kInUse = 0, kYear = 2, kMonth = 4, kDay = 5, kHour = 6, kMinute = 7, kSecond = 8,
                          kStatusText = 9, kStatusTextSize = 100, kResumeA = 112, kResumeB = 116,
                          kMusicNumber = 120, kStackDepth = 121, kReturnOffsets = 124, kBackground = 164,
                          kNameSize = 260, kBackgroundTargetX = 424, kBackgroundTargetY = 428, kAnchorX = 432,
                          kAnchorY = 472, kUnreadScales = 512, kSlotNames = 592, kEmoteX = 3192, kEmoteY = 3232,
                          kEmoteScale = 3272, kEmoteSets = 3312, kFaceMouth = 4512, kWaitPoseNames = 4552,
                          kWaitPoseNameSize = 100, kEmoteFlags = 5552, kWaitPoseIntervals = 5592,
                          kEnvironmentEffect = 5632, kColourEffect = 5896, kAnimeNames = 5900, kAnimeX = 8500,
                          kAnimeY = 8540, kAnimeWidth = 8580, kAnimeHeight = 8620, kAnimeBack = 8660,
                          kMovieName = 8661, kMovieLayerMode = 8924, kMovieLoop = 8928, kAmbientNames = 8932,
                          kLocalFlags = 16732, kMemoryReplay = 20732, kEndingReplay = 20736, kFlag91Word = 21140,
                          kShakeRecord = 21148, kShakeRecordSize = 36, kScreenMoveMarker = 21184,
                          kScreenMoveX = 21192, kScreenMoveY = 21200, kScreenMoveTime = 21208,
                          kScreenMoveExtra = 21212, kStandX = 21216, kStandY = 21296, kEmoteStandX = 21376,
                          kEmoteStandY = 21416, kChoiceOffered = 21456, kLastDictionaryWord = 21496,
                          kColourFilter = 21504, kColourFilterSize = 56, kBackgroundColourFilter = 21560,
                          kSlotColourFilters = 21616;
  // The E-mote stand positions have room for only 5 slots, while the other E-mote fields have 10:
  // 21376 plus 5 times 8 is already 21416, where the y values begin.
  static constexpr int32_t kStackSize = 10, kSlots = 10, kEmoteSlots = 5, kEmoteSetCount = 30,
                           kAnimeSlots = 10, kAmbientChannels = 21, kFlagCount = 1000, kChoiceItems = 10,
                           kColourEffectBytes = 4;

  // Only the value 1 counts as in use, so a cleared record and any other byte read as false.
  bool InUse() const { return U8(kInUse) == 1; }
  void SetInUse(bool on) { SetU8(kInUse, on ? 1 : 0); }
  uint16_t Year() const { return U16(kYear); }
  uint8_t Month() const { return U8(kMonth); }
  uint8_t Day() const { return U8(kDay); }
  uint8_t Hour() const { return U8(kHour); }
  uint8_t Minute() const { return U8(kMinute); }
  uint8_t Second() const { return U8(kSecond); }
  // No range is checked: the casts wrap the year at 65536 and the other parts at 256. The year is
  // stored as given, with no base year taken off.
  void SetSaveTime(int year, int month, int day, int hour, int minute, int second) {
    SetU16(kYear, static_cast<uint16_t>(year));
    SetU8(kMonth, static_cast<uint8_t>(month));
    SetU8(kDay, static_cast<uint8_t>(day));
    SetU8(kHour, static_cast<uint8_t>(hour));
    SetU8(kMinute, static_cast<uint8_t>(minute));
    SetU8(kSecond, static_cast<uint8_t>(second));
  }
  // The slot's caption, at most 99 bytes.
  std::string StatusText() const { return Text(kStatusText, kStatusTextSize); }
  void SetStatusText(std::string_view text) { SetText(kStatusText, kStatusTextSize, text); }

  // Script resume positions: A after a screen-changing command, else B.
  int32_t ResumeA() const { return I32(kResumeA); }
  void SetResumeA(int32_t v) { SetI32(kResumeA, v); }
  int32_t ResumeB() const { return I32(kResumeB); }
  void SetResumeB(int32_t v) { SetI32(kResumeB, v); }
  uint8_t MusicNumber() const { return U8(kMusicNumber); }
  void SetMusicNumber(uint8_t v) { SetU8(kMusicNumber, v); }
  uint8_t StackDepth() const { return U8(kStackDepth); }
  // The caller keeps the depth and the return offsets in step; neither setter touches the other,
  // and only k from 0 to 9 has a stored offset.
  void SetStackDepth(uint8_t v) { SetU8(kStackDepth, v); }
  // Without the index check, k = 10 would reach 124 + 40 = 164, still inside the record, and read
  // the start of the background's name as a number.
  int32_t ReturnOffset(int32_t k) const { return In(k, kStackSize) ? I32(kReturnOffsets + 4 * k) : 0; }
  void SetReturnOffset(int32_t k, int32_t v) {
    if (In(k, kStackSize)) SetI32(kReturnOffsets + 4 * k, v);
  }

  std::string Background() const { return Text(kBackground, kNameSize); }
  // A name holds up to 259 bytes; the rest of the field is zeroed, so no tail of a longer earlier
  // name stays in the stored bytes.
  void SetBackground(std::string_view name) { SetText(kBackground, kNameSize, name); }
  int32_t BackgroundTargetX() const { return I32(kBackgroundTargetX); }
  int32_t BackgroundTargetY() const { return I32(kBackgroundTargetY); }
  void SetBackgroundTarget(int32_t x, int32_t y) {
    SetI32(kBackgroundTargetX, x);
    SetI32(kBackgroundTargetY, y);
  }
  // Slot 10 would land on 472, the y value of slot 0, and slot -1 on 428, the background's target
  // y; the index check excludes both.
  int32_t AnchorX(int32_t s) const { return In(s, kSlots) ? I32(kAnchorX + 4 * s) : 0; }
  int32_t AnchorY(int32_t s) const { return In(s, kSlots) ? I32(kAnchorY + 4 * s) : 0; }
  void SetAnchor(int32_t s, int32_t x, int32_t y) {
    if (!In(s, kSlots)) return;
    SetI32(kAnchorX + 4 * s, x);
    SetI32(kAnchorY + 4 * s, y);
  }
  double UnreadScale(int32_t k) const { return In(k, kSlots) ? F64(kUnreadScales + 8 * k) : 0.0; }
  void SetUnreadScale(int32_t k, double v) {
    if (In(k, kSlots)) SetF64(kUnreadScales + 8 * k, v);
  }
  // Picture or motion file shown in character slot s (also the lip-sync channel name).
  std::string SlotName(int32_t s) const { return In(s, kSlots) ? Text(kSlotNames + kNameSize * s, kNameSize) : ""; }
  void SetSlotName(int32_t s, std::string_view name) {
    if (In(s, kSlots)) SetText(kSlotNames + kNameSize * s, kNameSize, name);
  }
  int32_t EmoteX(int32_t s) const { return In(s, kSlots) ? I32(kEmoteX + 4 * s) : 0; }
  int32_t EmoteY(int32_t s) const { return In(s, kSlots) ? I32(kEmoteY + 4 * s) : 0; }
  void SetEmotePosition(int32_t s, int32_t x, int32_t y) {
    if (!In(s, kSlots)) return;
    SetI32(kEmoteX + 4 * s, x);
    SetI32(kEmoteY + 4 * s, y);
  }
  // E-mote scale x 1000 (0 = not set).
  int32_t EmoteScale(int32_t s) const { return In(s, kSlots) ? I32(kEmoteScale + 4 * s) : 0; }
  void SetEmoteScale(int32_t s, int32_t v) {
    if (In(s, kSlots)) SetI32(kEmoteScale + 4 * s, v);
  }
  // Last variable set applied per definition category k of slot s (-1 = none).
  int32_t EmoteSet(int32_t s, int32_t k) const {
    // Each slot has a row of 30 numbers, 120 bytes: slot 2, category 5 is at 3312 + 240 + 20 =
    // 3572. Both indexes are checked, since category 30 of slot 0 would be category 0 of slot 1. A
    // cleared record reads 0 here, so -1 has to be written where no set is applied.
    return In(s, kSlots) && In(k, kEmoteSetCount) ? I32(kEmoteSets + 120 * s + 4 * k) : 0;
  }
  void SetEmoteSet(int32_t s, int32_t k, int32_t v) {
    if (In(s, kSlots) && In(k, kEmoteSetCount)) SetI32(kEmoteSets + 120 * s + 4 * k, v);
  }
  int32_t FaceMouth(int32_t s) const { return In(s, kSlots) ? I32(kFaceMouth + 4 * s) : 0; }
  void SetFaceMouth(int32_t s, int32_t v) {
    if (In(s, kSlots)) SetI32(kFaceMouth + 4 * s, v);
  }
  std::string WaitPoseName(int32_t s) const {
    // These names are 100 bytes wide, not kNameSize, and so hold at most 99 bytes of text.
    return In(s, kSlots) ? Text(kWaitPoseNames + kWaitPoseNameSize * s, kWaitPoseNameSize) : "";
  }
  void SetWaitPoseName(int32_t s, std::string_view name) {
    if (In(s, kSlots)) SetText(kWaitPoseNames + kWaitPoseNameSize * s, kWaitPoseNameSize, name);
  }
  int32_t EmoteFlag(int32_t s) const { return In(s, kSlots) ? I32(kEmoteFlags + 4 * s) : 0; }
  void SetEmoteFlag(int32_t s, int32_t v) {
    if (In(s, kSlots)) SetI32(kEmoteFlags + 4 * s, v);
  }
  int32_t WaitPoseInterval(int32_t s) const { return In(s, kSlots) ? I32(kWaitPoseIntervals + 4 * s) : 0; }
  void SetWaitPoseInterval(int32_t s, int32_t ms) {
    if (In(s, kSlots)) SetI32(kWaitPoseIntervals + 4 * s, ms);
  }

  int32_t EnvironmentEffect() const { return I32(kEnvironmentEffect); }
  void SetEnvironmentEffect(int32_t v) { SetI32(kEnvironmentEffect, v); }
  // Last colour effect: 0 red, 1 green, 2 blue, 3 end alpha.
  uint8_t ColourEffect(int32_t i) const { return In(i, kColourEffectBytes) ? U8(kColourEffect + i) : 0; }
  void SetColourEffect(int32_t i, uint8_t v) {
    if (In(i, kColourEffectBytes)) SetU8(kColourEffect + i, v);
  }
  std::string AnimeName(int32_t k) const {
    return In(k, kAnimeSlots) ? Text(kAnimeNames + kNameSize * k, kNameSize) : "";
  }
  void SetAnimeName(int32_t k, std::string_view name) {
    if (In(k, kAnimeSlots)) SetText(kAnimeNames + kNameSize * k, kNameSize, name);
  }
  int32_t AnimeX(int32_t k) const { return In(k, kAnimeSlots) ? I32(kAnimeX + 4 * k) : 0; }
  int32_t AnimeY(int32_t k) const { return In(k, kAnimeSlots) ? I32(kAnimeY + 4 * k) : 0; }
  int32_t AnimeWidth(int32_t k) const { return In(k, kAnimeSlots) ? I32(kAnimeWidth + 4 * k) : 0; }
  int32_t AnimeHeight(int32_t k) const { return In(k, kAnimeSlots) ? I32(kAnimeHeight + 4 * k) : 0; }
  // Position and size lie in four separate arrays, so k = 3 writes at 8512, 8552, 8592 and 8632.
  void SetAnimeArea(int32_t k, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!In(k, kAnimeSlots)) return;
    SetI32(kAnimeX + 4 * k, x);
    SetI32(kAnimeY + 4 * k, y);
    SetI32(kAnimeWidth + 4 * k, width);
    SetI32(kAnimeHeight + 4 * k, height);
  }
  bool AnimeBack() const { return U8(kAnimeBack) == 1; }
  void SetAnimeBack(bool on) { SetU8(kAnimeBack, on ? 1 : 0); }
  std::string MovieName() const { return Text(kMovieName, kNameSize); }
  void SetMovieName(std::string_view name) { SetText(kMovieName, kNameSize, name); }
  int32_t MovieLayerMode() const { return I32(kMovieLayerMode); }
  void SetMovieLayerMode(int32_t v) { SetI32(kMovieLayerMode, v); }
  int32_t MovieLoop() const { return I32(kMovieLoop); }
  void SetMovieLoop(int32_t v) { SetI32(kMovieLoop, v); }
  // Ambient loop of channel n, 1 to 21.
  std::string AmbientName(int32_t n) const {
    // Channels count from 1 but the fields from 0: channel 1 is at 8932 and channel 21 at 14132,
    // while channel 0 becomes index -1 and gives an empty text.
    return In(n - 1, kAmbientChannels) ? Text(kAmbientNames + kNameSize * (n - 1), kNameSize) : "";
  }
  void SetAmbientName(int32_t n, std::string_view name) {
    if (In(n - 1, kAmbientChannels)) SetText(kAmbientNames + kNameSize * (n - 1), kNameSize, name);
  }

  int32_t LocalFlag(int32_t i) const { return In(i, kFlagCount) ? I32(kLocalFlags + 4 * i) : 0; }
  // Writes just the flag; clearing Flag91Word along with flag 91 is left to the caller.
  void SetLocalFlag(int32_t i, int32_t v) {
    if (In(i, kFlagCount)) SetI32(kLocalFlags + 4 * i, v);
  }
  int32_t MemoryReplay() const { return I32(kMemoryReplay); }
  void SetMemoryReplay(int32_t v) { SetI32(kMemoryReplay, v); }
  int32_t EndingReplay() const { return I32(kEndingReplay); }
  void SetEndingReplay(int32_t v) { SetI32(kEndingReplay, v); }
  // Cleared when local flag 91 becomes 0.
  int32_t Flag91Word() const { return I32(kFlag91Word); }
  void SetFlag91Word(int32_t v) { SetI32(kFlag91Word, v); }
  // Points straight into the record and is valid only while the record lives. The caller must stay
  // within kShakeRecordSize bytes, as the screen move fields follow directly at 21184.
  const uint8_t* ShakeRecord() const { return &Bytes()[kShakeRecord]; }
  uint8_t* ShakeRecord() { return &Bytes()[kShakeRecord]; }
  bool ScreenMoveMarker() const { return U8(kScreenMoveMarker) == 1; }
  double ScreenMoveX() const { return F64(kScreenMoveX); }
  double ScreenMoveY() const { return F64(kScreenMoveY); }
  int32_t ScreenMoveTime() const { return I32(kScreenMoveTime); }
  int32_t ScreenMoveExtra() const { return I32(kScreenMoveExtra); }
  void SetScreenMove(bool marker, double x, double y, int32_t ms, int32_t extra) {
    SetU8(kScreenMoveMarker, marker ? 1 : 0);
    SetF64(kScreenMoveX, x);
    SetF64(kScreenMoveY, y);
    SetI32(kScreenMoveTime, ms);
    SetI32(kScreenMoveExtra, extra);
  }
  double StandX(int32_t s) const { return In(s, kSlots) ? F64(kStandX + 8 * s) : 0.0; }
  double StandY(int32_t s) const { return In(s, kSlots) ? F64(kStandY + 8 * s) : 0.0; }
  void SetStand(int32_t s, double x, double y) {
    if (!In(s, kSlots)) return;
    SetF64(kStandX + 8 * s, x);
    SetF64(kStandY + 8 * s, y);
  }
  // Checked against 5, not 10: slots 5 to 9 read as 0.0 and are not stored, though EmoteX accepts
  // them.
  double EmoteStandX(int32_t s) const { return In(s, kEmoteSlots) ? F64(kEmoteStandX + 8 * s) : 0.0; }
  double EmoteStandY(int32_t s) const { return In(s, kEmoteSlots) ? F64(kEmoteStandY + 8 * s) : 0.0; }
  void SetEmoteStand(int32_t s, double x, double y) {
    if (!In(s, kEmoteSlots)) return;
    SetF64(kEmoteStandX + 8 * s, x);
    SetF64(kEmoteStandY + 8 * s, y);
  }
  // Choice item k (0 to 9) is offered when 1.
  int32_t ChoiceOffered(int32_t k) const { return In(k, kChoiceItems) ? I32(kChoiceOffered + 4 * k) : 0; }
  void SetChoiceOffered(int32_t k, int32_t v) {
    if (In(k, kChoiceItems)) SetI32(kChoiceOffered + 4 * k, v);
  }
  int32_t LastDictionaryWord() const { return I32(kLastDictionaryWord); }
  void SetLastDictionaryWord(int32_t v) { SetI32(kLastDictionaryWord, v); }
  // The colour filter in force: kind, then red, green and blue factors.
  int32_t ColourFilterKind() const { return I32(kColourFilter); }
  void SetColourFilterKind(int32_t v) { SetI32(kColourFilter, v); }
  // The kind takes the first 4 bytes and the factors start at byte 8, so red, green and blue are
  // at 21512, 21520 and 21528.
  double ColourFilterFactor(int32_t i) const { return In(i, 3) ? F64(kColourFilter + 8 + 8 * i) : 0.0; }
  void SetColourFilterFactor(int32_t i, double v) {
    if (In(i, 3)) SetF64(kColourFilter + 8 + 8 * i, v);
  }
  // The whole filter record in force, and the background's copy of it (taken when the
  // background was shown, so that a restored background gets the same filter).
  uint8_t* ColourFilter() { return &Bytes()[kColourFilter]; }
  // Making the copy is up to the caller: kColourFilterSize bytes from ColourFilter() to this
  // address. Setting a new filter in force does not change it.
  uint8_t* BackgroundColourFilter() { return &Bytes()[kBackgroundColourFilter]; }
  // Unlike the indexed value getters, this gives a null pointer for a bad slot, so the caller has
  // to test it before use. Slot 9's filter is at 21616 + 504 = 22120.
  uint8_t* SlotColourFilter(int32_t s) { return In(s, kSlots) ? &Bytes()[kSlotColourFilters + kColourFilterSize * s] : nullptr; }

  // Makes the text fields of an untrusted record terminated within their widths.
  void TerminateTexts() {
    TerminateText(kStatusText, kStatusTextSize);
    TerminateText(kBackground, kNameSize);
    TerminateText(kMovieName, kNameSize);
    // One loop serves three arrays because slots and animations both number 10; if kSlots and
    // kAnimeSlots ever differ, the animation names need a loop of their own.
    for (int32_t s = 0; s < kSlots; ++s) {
      TerminateText(kSlotNames + kNameSize * s, kNameSize);
      TerminateText(kWaitPoseNames + kWaitPoseNameSize * s, kWaitPoseNameSize);
      TerminateText(kAnimeNames + kNameSize * s, kNameSize);
    }
    // Here n counts from 0, unlike in AmbientName.
    for (int32_t n = 0; n < kAmbientChannels; ++n) TerminateText(kAmbientNames + kNameSize * n, kNameSize);
  }

 private:
  // The index is signed, so both ends are tested: a negative one would give an offset before the
  // field.
  static bool In(int32_t i, int32_t count) { return i >= 0 && i < count; }
};
