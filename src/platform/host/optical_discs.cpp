// Mounted optical discs and their volume labels.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host.h"

namespace platform {

namespace {

// /proc/mounts writes spaces and other bytes in fields as \ooo octal escapes; labelled
// device links use \xhh.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // i + 3 < size makes sure that all three digits exist. "\040" is octal for 32, a space; i then
    // moves by 3 and the loop's own step takes the fourth character. An incomplete escape is
    // copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
        isOctal(field[i + 3])) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x' && isHex(field[i + 2]) &&
               isHex(field[i + 3])) {
      out += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool IsOpticalDevice(const std::string& device) {
  // The size check asks for at least one character after "/dev/sr".
  return device.rfind("/dev/sr", 0) == 0 && device.size() > 7;
}

std::string LabelOf(const std::string& device, const std::string& byLabelFolder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(byLabelFolder, error)) {
    // The links are relative ("../../sr0"); resolve them by name, the device need not be
    // readable.
    std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (error) continue;
    if (target.is_relative()) target = entry.path().parent_path() / target;
    // A link /dev/disk/by-label/DISC to "../../sr0" becomes /dev/disk/by-label/../../sr0, which
    // normalizes to /dev/sr0 by text alone.
    if (target.lexically_normal() == std::filesystem::path(device)) return Unescape(entry.path().filename().string());
  }
  return {};
}

}  // namespace

std::vector<OpticalDisc> MountedOpticalDiscs(const std::string& mountsFile, const std::string& byLabelFolder) {
  std::vector<OpticalDisc> discs;
  std::ifstream mounts(mountsFile);
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    // The line is split at blanks before anything is unescaped, since a space inside a mount point
    // is still written as \040 here.
    if (!(fields >> device >> mountPoint) || !IsOpticalDevice(device)) continue;
    OpticalDisc disc{device, Unescape(mountPoint), LabelOf(device, byLabelFolder)};
    // A disc without a label link takes the last folder name of its mount point.
    if (disc.label.empty()) disc.label = std::filesystem::path(disc.mountPoint).filename().string();
    discs.push_back(std::move(disc));
  }
  // Shorter names come first, so /dev/sr2 stands before /dev/sr10; a device mounted twice keeps
  // the order of the mounts file.
  std::stable_sort(discs.begin(), discs.end(), [](const OpticalDisc& a, const OpticalDisc& b) {
    return a.device.size() != b.device.size() ? a.device.size() < b.device.size() : a.device < b.device;
  });
  return discs;
}

}  // namespace platform
