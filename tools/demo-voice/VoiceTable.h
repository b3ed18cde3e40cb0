#pragma once
// A spoken line as the demo's voices are made: the wave espeak-ng writes, read into mono
// samples, and the lip-sync table of its loudness, one value a 60 Hz frame, in the ".csv"
// form the engine reads (0 closed, 2 a little open, 3 half open, 4 wide open).
#include <cstdint>
#include <string>
#include <vector>

namespace demovoice {

struct Wave {
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // mono
};

// A RIFF/WAVE file of 16-bit PCM (channels after the first are dropped). False, with the
// reason, for anything else or a file cut short. A data chunk whose size runs past the file
// (as a writer that could not seek leaves it) is read up to the file's end.
bool ReadWave(const std::string& bytes, Wave* wave, std::string* error);

// The mouth value of each 1/60 s of the wave: its loudness (root mean square) against the
// loudest frame's, in four steps; the table ends with a closed mouth.
std::vector<int> MouthTable(const Wave& wave);

// The table as text: the values separated by commas, one line.
std::string TableCsv(const std::vector<int>& table);

}  // namespace demovoice
