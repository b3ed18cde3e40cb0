#pragma once
// The PCM format record of the sound objects and the RIFF/WAVE header reader.
#include <cstdint>

#include "platform/audio.h"

// The fields of a WAVEFORMATEX, little-endian in files.
struct WaveFormat {
  uint16_t formatTag = 0;  // 1 = PCM
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t avgBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;

  // PCM with the given layout; block align and bytes per second follow from it.
  static WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits);
  // PCM that the mixer can play (1..8 channels, 8/16/24/32 bits, 100..200000 Hz).
  bool IsPlayable() const;
  platform::PcmFormat ToPcm() const { return {channels, samplesPerSecond, bitsPerSample}; }
};

// Where the parts of a RIFF/WAVE image lie.
struct WaveLayout {
  WaveFormat format;
  bool hasData = false;
  uint32_t dataOffset = 0;  // first PCM byte
  uint32_t dataSize = 0;    // as declared; the caller bounds it by the bytes present
};

// Reads the header of a RIFF/WAVE image of `size` bytes (or its first `size` bytes) as the
// engine does: "RIFF", size, "WAVE", then tags taken four bytes at a time: "fmt " reads its
// chunk (PCM only; a format the mixer cannot play is refused too), "data" gives the PCM,
// "JUNK" starts a byte-wise search for "data"; other tags are stepped over four bytes at a
// time rather than by their length. False for anything but a playable PCM WAVE; true with
// hasData false when no PCM was found.
bool ReadWaveLayout(const uint8_t* bytes, uint32_t size, WaveLayout& out);
