#pragma once
// Picture files of the game: n + ".gax" (a picture enciphered with the data cipher) is
// preferred to n + ".png" in the folder "cg\" of the game folder. Damaged, hostile or
// oversized pictures read as missing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"

// Largest side of a picture the engine accepts; larger ones are refused before decoding.
constexpr int kMaxPictureSide = 8192;

// Decodes a picture file's bytes; enciphered is true for a ".gax" file. False when the
// bytes do not make a picture.
bool DecodePictureFile(const uint8_t* data, size_t size, bool enciphered, platform::DecodedPicture* picture);

// Reads and decodes the picture name from "cg\" under gameFolder (an engine path ending in
// '\', or empty for the current folder). False when it is missing or unreadable.
bool LoadPictureFile(const std::string& gameFolder, const std::string& name, platform::DecodedPicture* picture);

// Reads "cg\" name (a motion file) of the game folder whole; false when it cannot be read
// or the name leaves the game folder.
bool ReadPictureFolderFile(const std::string& gameFolder, const std::string& name, std::vector<uint8_t>* bytes);

// True when name + ".png" or name + ".gax" can be read ("cg\" name itself for a name that
// contains ".psb").
bool PictureFileExists(const std::string& gameFolder, const std::string& name);
