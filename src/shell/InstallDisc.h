#pragma once
// The install disc among the mounted optical discs. Optical drives take the drive letters
// from d onwards by device number (/dev/sr0 is d, /dev/sr1 is e, ...).
#include <string>
#include <vector>

#include "platform/host.h"

struct InstallDiscDrive {
  char letter = 0;  // 0: no disc carries the label
  std::string mountPoint;
};

// The first disc, in drive-letter order, whose volume label equals labelCp932 without regard
// to case.
InstallDiscDrive FindDiscWithLabel(const std::vector<platform::OpticalDisc>& discs, const char* labelCp932);
