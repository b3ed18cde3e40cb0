/*
 * Turns each disc's device number into a drive letter and keeps the lowest whose label matches,
 * whatever the list order.
 */
#include "shell/InstallDisc.h"

#include <cstdlib>

#include "base/GString.h"
#include "platform/files.h"

InstallDiscDrive FindDiscWithLabel(const std::vector<platform::OpticalDisc>& discs, const char* labelCp932) {
  InstallDiscDrive best;
  for (const platform::OpticalDisc& disc : discs) {
    // Skips the 7 characters of "/dev/sr": "/dev/sr1" leaves "1", hence e. A shorter name leaves
    // nothing and is passed over.
    const char* number = disc.device.c_str() + (disc.device.size() > 7 ? 7 : disc.device.size());
    char* end = nullptr;
    long n = std::strtol(number, &end, 10);
    if (end == number || *end != '\0' || n < 0 || n > 'z' - 'd') continue;
    char letter = static_cast<char>('d' + n);
    if (best.letter != 0 && letter > best.letter) continue;
    if (GCompareNoCase(platform::Cp932FromUtf8(disc.label).c_str(), labelCp932) != 0) continue;
    best = InstallDiscDrive{letter, disc.mountPoint};
  }
  return best;
}
