#pragma once
// Reading one entry of the voice pack, shared by the sound objects and the sound device.
#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "base/GString.h"

// Looks `name` up in `pack`; true with the entry when it is there with a size above 0.
bool FindPackEntry(const GFilePack* pack, const char* name, GPackEntry& entry);
// Reads the entry's bytes from the pack file at `packPath` into `memory` (sized to the
// entry). False when the pack file does not open or holds fewer bytes than the entry claims.
bool ReadPackRange(const char* packPath, const GPackEntry& entry, GFileMem& memory);
