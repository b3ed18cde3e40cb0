/*
 * Gives typed access to a fixed 67104-byte image of the settings, where each value sits at a
 * constant offset and no accessor keeps a copy beside the bytes. A getter decodes from the image
 * and a setter writes back into it, so a change shows at the next read, but nothing here writes
 * the file. Array accessors first pass their index through In; single fields are reached directly.
 * The sound part exists twice, as the block in use and as the player's copy, and two methods copy
 * one over the other. Moving an offset or changing a count alters the meaning of files already
 * stored.
 */
#pragma once
// The settings record (67104 bytes) stored in "orvo_system.dat": sound volumes and mutes,
// screen and text options, the global flags, the seen-marks, the read marks and the chosen
// marks. Offsets are those of the stored file; indexed fields outside their count read as 0
// and are not written. Bytes without a named field are kept unchanged.
#include <cstdint>
#include <string>

#include "core/ByteRecord.h"

class SettingsRecord : public ByteRecord<67104> {
 public:
  // Offsets and counts of the stored layout.
  static constexpr size_t kScreenMode = 0, kEffectSetting = 1, kSkipUnread = 2, kSkipAfterChoice = 3,
                          kDefaultsMarker = 4, kConfirmations = 5, kMoviesOn = 6, kLastSaveSlot = 8,
                          kLastAutoSaveSlot = 12;
  // The block in use covers bytes 16 to 219 and the player's copy follows at once: 16 + 204 = 220,
  // ending at 423. A field inside the first block is carried along by both copy methods; one
  // placed outside it is not.
  static constexpr size_t kSoundBlock = 16, kSoundBlockSize = 204, kCustomSoundBlock = 220;
  // The mutes (116 to 123) and the voice switches (125 to 134) lie inside the sound block too, so
  // volumes and switches travel together.
  static constexpr size_t kMasterVolume = 16, kMusicVolume = 17, kVoiceVolume = 18, kEffectVolume = 19,
                          kAmbientVolumes = 20, kCharacterVoiceVolumes = 25, kMutes = 116,
                          kCharacterVoiceOff = 125;
  static constexpr size_t kTextSpeed = 628, kAutoWait = 632, kWindowColours = 636,
                          kWindowOpacity = 656;
  // These arrays are packed without gaps: 1000 flags of 4 bytes from 5664 end at 9664, where the
  // picture marks start, and 50000 read marks of one byte from 14464 end at 64464, where the
  // dictionary marks start. Raising a count without moving what follows would make two fields
  // share bytes.
  static constexpr size_t kGlobalFlags = 5664, kPictureSeen = 9664, kVideoSeen = 12864, kMovieSeen = 13664,
                          kReadMarks = 14464, kDictionarySeen = 64464, kAutoSaveRing = 65264,
                          kUnreadWords = 65268, kFontFace = 65284, kFontFaceSize = 508, kBacklogStyle = 65792,
                          kVoiceContinues = 65796, kChosenMarks = 65800, kMapFlag = 67000;
  static constexpr int32_t kFlagCount = 1000, kPictureMarks = 800, kVideoMarks = 200, kMovieMarks = 200,
                           kReadMarkCount = 50000, kDictionaryMarks = 200, kChosenMarkCount = 300,
                           kAmbientGroups = 4, kCharacterVoices = 10, kMuteCount = 8, kWindowColourCount = 20;

  uint8_t ScreenMode() const { return U8(kScreenMode); }
  void SetScreenMode(uint8_t v) { SetU8(kScreenMode, v); }
  // 2 makes every screen effect take no time.
  uint8_t EffectSetting() const { return U8(kEffectSetting); }
  void SetEffectSetting(uint8_t v) { SetU8(kEffectSetting, v); }
  // A switch read as bool is on only when its byte is exactly 1, so a stored 2 reads as off.
  bool SkipUnread() const { return U8(kSkipUnread) == 1; }
  void SetSkipUnread(bool on) { SetU8(kSkipUnread, on ? 1 : 0); }
  bool SkipAfterChoice() const { return U8(kSkipAfterChoice) == 1; }
  void SetSkipAfterChoice(bool on) { SetU8(kSkipAfterChoice, on ? 1 : 0); }
  bool Confirmations() const { return U8(kConfirmations) == 1; }
  void SetConfirmations(bool on) { SetU8(kConfirmations, on ? 1 : 0); }
  uint8_t MoviesOn() const { return U8(kMoviesOn); }
  void SetMoviesOn(uint8_t v) { SetU8(kMoviesOn, v); }
  int32_t LastSaveSlot() const { return I32(kLastSaveSlot); }
  void SetLastSaveSlot(int32_t v) { SetI32(kLastSaveSlot, v); }
  int32_t LastAutoSaveSlot() const { return I32(kLastAutoSaveSlot); }
  void SetLastAutoSaveSlot(int32_t v) { SetI32(kLastAutoSaveSlot, v); }

  // Volumes 0 to 100.
  uint8_t MasterVolume() const { return U8(kMasterVolume); }
  // The volume setters store the byte as given, so the caller has to keep it within 0 to 100.
  void SetMasterVolume(uint8_t v) { SetU8(kMasterVolume, v); }
  uint8_t MusicVolume() const { return U8(kMusicVolume); }
  void SetMusicVolume(uint8_t v) { SetU8(kMusicVolume, v); }
  uint8_t VoiceVolume() const { return U8(kVoiceVolume); }
  void SetVoiceVolume(uint8_t v) { SetU8(kVoiceVolume, v); }
  uint8_t EffectVolume() const { return U8(kEffectVolume); }
  void SetEffectVolume(uint8_t v) { SetU8(kEffectVolume, v); }
  uint8_t AmbientVolume(int32_t group) const { return In(group, kAmbientGroups) ? U8(kAmbientVolumes + group) : 0; }
  void SetAmbientVolume(int32_t group, uint8_t v) {
    if (In(group, kAmbientGroups)) SetU8(kAmbientVolumes + group, v);
  }
  // Character 9 is byte 34, the last of the ten. The 0 given for an index out of range looks the
  // same as a volume of 0.
  uint8_t CharacterVoiceVolume(int32_t c) const {
    return In(c, kCharacterVoices) ? U8(kCharacterVoiceVolumes + c) : 0;
  }
  void SetCharacterVoiceVolume(int32_t c, uint8_t v) {
    if (In(c, kCharacterVoices)) SetU8(kCharacterVoiceVolumes + c, v);
  }
  // Mutes 0 master, 1 music, 2 voice, 3 effects, 4 to 7 the ambient groups.
  bool Muted(int32_t i) const { return In(i, kMuteCount) && U8(kMutes + i) == 1; }
  void SetMuted(int32_t i, bool on) {
    if (In(i, kMuteCount)) SetU8(kMutes + i, on ? 1 : 0);
  }
  bool CharacterVoiceOff(int32_t c) const { return In(c, kCharacterVoices) && U8(kCharacterVoiceOff + c) == 1; }
  void SetCharacterVoiceOff(int32_t c, bool on) {
    if (In(c, kCharacterVoices)) SetU8(kCharacterVoiceOff + c, on ? 1 : 0);
  }
  // The player's own sound settings: a copy of the sound block (16 to 219).
  void StoreCustomSound() { std::memcpy(&Bytes()[kCustomSoundBlock], &Bytes()[kSoundBlock], kSoundBlockSize); }
  // Overwrites the volumes and mutes in use, which are lost unless they were stored before. The
  // two ranges do not overlap, as memcpy requires.
  void RestoreCustomSound() { std::memcpy(&Bytes()[kSoundBlock], &Bytes()[kCustomSoundBlock], kSoundBlockSize); }
  // Offset 420, the counterpart of byte 216 in the block in use. VoiceContinues reads 65796,
  // outside both blocks, so neither copy method changes it.
  int32_t CustomVoiceContinues() const { return I32(kCustomSoundBlock + 200); }

  int32_t TextSpeed() const { return I32(kTextSpeed); }
  void SetTextSpeed(int32_t v) { SetI32(kTextSpeed, v); }
  int32_t AutoWait() const { return I32(kAutoWait); }
  void SetAutoWait(int32_t v) { SetI32(kAutoWait, v); }
  uint8_t WindowColour(int32_t i) const { return In(i, kWindowColourCount) ? U8(kWindowColours + i) : 0; }
  void SetWindowColour(int32_t i, uint8_t v) {
    if (In(i, kWindowColourCount)) SetU8(kWindowColours + i, v);
  }
  uint8_t WindowOpacity() const { return U8(kWindowOpacity); }
  void SetWindowOpacity(uint8_t v) { SetU8(kWindowOpacity, v); }

  // Flags are 4 bytes wide: flag 999 is at 5664 + 3996 = 9660, the last place before the picture
  // marks.
  int32_t GlobalFlag(int32_t i) const { return In(i, kFlagCount) ? I32(kGlobalFlags + 4 * i) : 0; }
  void SetGlobalFlag(int32_t i, int32_t v) {
    if (In(i, kFlagCount)) SetI32(kGlobalFlags + 4 * i, v);
  }
  int32_t PictureSeen(int32_t i) const { return In(i, kPictureMarks) ? I32(kPictureSeen + 4 * i) : 0; }
  void SetPictureSeen(int32_t i, int32_t v) {
    if (In(i, kPictureMarks)) SetI32(kPictureSeen + 4 * i, v);
  }
  int32_t VideoSeen(int32_t i) const { return In(i, kVideoMarks) ? I32(kVideoSeen + 4 * i) : 0; }
  void SetVideoSeen(int32_t i, int32_t v) {
    if (In(i, kVideoMarks)) SetI32(kVideoSeen + 4 * i, v);
  }
  int32_t MovieSeen(int32_t i) const { return In(i, kMovieMarks) ? I32(kMovieSeen + 4 * i) : 0; }
  void SetMovieSeen(int32_t i, int32_t v) {
    if (In(i, kMovieMarks)) SetI32(kMovieSeen + 4 * i, v);
  }
  // Read marks: bit 0 of one byte per message serial.
  bool Read(int32_t serial) const { return In(serial, kReadMarkCount) && (U8(kReadMarks + serial) & 1) != 0; }
  // Marking goes one way: the OR keeps bits 1 to 7 of the byte, and marking a serial twice changes
  // nothing.
  void SetRead(int32_t serial) {
    if (In(serial, kReadMarkCount)) SetU8(kReadMarks + serial, static_cast<uint8_t>(U8(kReadMarks + serial) | 1));
  }
  int32_t DictionarySeen(int32_t i) const { return In(i, kDictionaryMarks) ? I32(kDictionarySeen + 4 * i) : 0; }
  void SetDictionarySeen(int32_t i, int32_t v) {
    if (In(i, kDictionaryMarks)) SetI32(kDictionarySeen + 4 * i, v);
  }
  // Automatic saves go round slots 100 + ring index, the index 0 to 9.
  int32_t AutoSaveRing() const { return I32(kAutoSaveRing); }
  // The index is stored as given, so the caller wraps it from 9 to 0.
  void SetAutoSaveRing(int32_t v) { SetI32(kAutoSaveRing, v); }
  std::string FontFace() const { return Text(kFontFace, kFontFaceSize); }
  void SetFontFace(std::string_view face) { SetText(kFontFace, kFontFaceSize, face); }
  int32_t BacklogStyle() const { return I32(kBacklogStyle); }
  void SetBacklogStyle(int32_t v) { SetI32(kBacklogStyle, v); }
  int32_t VoiceContinues() const { return I32(kVoiceContinues); }
  void SetVoiceContinues(int32_t v) { SetI32(kVoiceContinues, v); }
  // Chosen marks by choice number (-1 = never chosen).
  int32_t ChosenMark(int32_t n) const { return In(n, kChosenMarkCount) ? I32(kChosenMarks + 4 * n) : 0; }
  // A number out of range reads as 0, not as the -1 of a choice never made, so the getter's result
  // alone does not show that the number was bad.
  void SetChosenMark(int32_t n, int32_t v) {
    if (In(n, kChosenMarkCount)) SetI32(kChosenMarks + 4 * n, v);
  }
  // 1 while the script has handed control to the map screen.
  int32_t MapFlag() const { return I32(kMapFlag); }
  void SetMapFlag(int32_t v) { SetI32(kMapFlag, v); }

 private:
  // The test for negative values matters because an index is added to an unsigned offset, where -1
  // would land on the bytes of the field before.
  static bool In(int32_t i, int32_t count) { return i >= 0 && i < count; }
};
