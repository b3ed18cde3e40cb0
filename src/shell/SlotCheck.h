#pragma once
// The checks a save slot passes before the game is torn down to restore it. A slot comes
// from a file that may be damaged or another player's (hostile): every text ends inside its
// field, every file name stays inside the game folder, positions, depths and counts lie in
// their ranges, and the script positions are record starts of the running script.
#include <cstdint>
#include <functional>
#include <string>

#include "core/LiveRecord.h"

// True when a script offset is the start of a record of the running script.
using RecordStartQuery = std::function<bool(int64_t offset)>;

// Why the record cannot be restored (naming the field), or empty when it can.
std::string CheckSlotRecord(const LiveRecord& record, const RecordStartQuery& isRecordStart);

// The movie of a record is kept with the movie folder it played from; only its last
// component is used again, under the movie folder of this run.
std::string MovieFileName(const std::string& savedPath);
