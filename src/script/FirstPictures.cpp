/*
 * Walks the compiled records in code order from the end of the header and collects the text
 * operands of one opcode, stopping where the order of running is no longer certain. A record that
 * cannot be decoded also ends the walk, and the names found so far are still returned.
 */
#include "script/FirstPictures.h"

#include "script/ScriptRecords.h"

namespace script {

namespace {

constexpr uint8_t kCgFull = 75;

// Records after which the next one to run is not simply the next in the code, or the
// reader's turn comes.
bool EndsTheStraightRun(uint8_t opcode) {
  switch (opcode) {
    case op::kEnd:
    case op::kGoto:
    case op::kGosub:
    case op::kChoiceList:
    case op::kMessageVoiceName:
    case op::kMessageName:
    case op::kMessageVoice:
    case op::kMessage:
      return true;
    default:
      // The compiler adds a comparison index of 0 to 5 to a base opcode, so a family ends at its
      // base + 5.
      return (opcode >= op::kJumpIfEqual && opcode <= op::kCallIfEqual + 5) ||
             (opcode >= op::kJumpIfFlagEqual && opcode <= op::kJumpIfFlagEqual + 5);
  }
}

}  // namespace

std::vector<std::string> PicturesBeforeFirstMessage(const ScriptImage& image, size_t limit) {
  std::vector<std::string> names;
  const uint8_t* code = image.Bytes().data();
  uint32_t offset = ScriptImage::kHeaderSize;
  Record record;
  while (names.size() < limit && offset < image.CodeEnd() && DecodeRecord(code, image.CodeEnd(), offset, &record)) {
    if (EndsTheStraightRun(record.opcode)) break;
    if (record.opcode == kCgFull && !record.operands.empty() && record.operands[0].field == Field::Text)
      names.emplace_back(image.Text(record.operands[0].number));
    offset += record.size;
  }
  return names;
}

}  // namespace script
