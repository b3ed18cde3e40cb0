/*
 * Turns a text description into a motion model, one line at a time. Each line loses its comment,
 * is split into words and goes to a Builder, which appends parts, variables, bindings and keys to
 * its model and loads the pictures the parts name. Statements find earlier ones by name, so
 * whatever a line refers to must stand above it. Any fault in a line is thrown as a LineError and
 * caught in the line loop, which adds the line number and stops. After the last line the pictures
 * are packed into the atlas and the model is handed over.
 */
#include "MotionDescription.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "AtlasPacker.h"
#include "platform/gfx.h"

namespace motiontool {
namespace {

// Thrown from any depth of a statement; it carries only the reason, since the line number is known
// only to the loop that catches it.
struct LineError {
  std::string text;
};

// Keeps empty pieces, so callers can reject them: "a,,b" gives three. An empty text gives no
// pieces at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) pieces.push_back(piece);
  // getline yields nothing after a final separator, so the empty last piece is added here: "a,"
  // gives "a" and "", not just "a".
  if (!text.empty() && text.back() == separator) pieces.emplace_back();
  return pieces;
}

float Number(const std::string& text, const std::string& what) {
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // *end must be the terminator, so "12px" is refused instead of being read as 12; the finite test
  // refuses "inf", "nan" and values too large for a float.
  if (text.empty() || *end != 0 || !std::isfinite(value)) throw LineError{what + " is not a number: '" + text + "'"};
  return value;
}

void Pair(const std::string& text, char separator, const std::string& what, float* a, float* b) {
  std::vector<std::string> pieces = Split(text, separator);
  if (pieces.size() != 2) throw LineError{what + " must be two numbers joined by '" + separator + "': '" + text + "'"};
  *a = Number(pieces[0], what);
  *b = Number(pieces[1], what);
}

// Keeps the slash so that a file name can be appended directly: "cg/girl.txt" gives "cg/", and a
// bare "girl.txt" gives an empty folder.
std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Picture LoadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LineError{"cannot read " + path};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::DecodedPicture decoded;
  if (!platform::DecodePicture(bytes.data(), bytes.size(), static_cast<int>(emote::kMaxAtlasSide), &decoded))
    throw LineError{path + " is not a readable PNG picture (or a side is above " +
                    std::to_string(emote::kMaxAtlasSide) + ")"};
  // The pixels are moved, not copied; the packer later reads them as tight rows of width * 4
  // bytes.
  return {static_cast<uint32_t>(decoded.width), static_cast<uint32_t>(decoded.height), std::move(decoded.pixels)};
}

// Collects the model across statements. Pictures stay outside it until Finish, and a part's
// firstFrame is an index into pictures_; this holds in the finished model because PackAtlas makes
// one frame per picture in the same order.
class Builder {
 public:
  explicit Builder(std::string folder) : folder_(std::move(folder)) {}

  // Needs at least one word; the line loop skips empty lines before calling it.
  void Statement(const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    if (keyword == "part") return PartStatement(words);
    if (keyword == "variable") return VariableStatement(words);
    if (keyword == "bind") return BindStatement(words);
    throw LineError{"unknown statement '" + keyword + "' (part, variable or bind)"};
  }

  // Call once, after the last statement: on success the model is moved out of the builder. The
  // caller's model is left untouched on failure.
  bool Finish(emote::MotionModel* model, std::string* error) {
    if (model_.parts.empty()) {
      *error = "the description names no part";
      return false;
    }
    // Has to come before the trial write, as it fills in the atlas size, the pixels and the frames
    // that the parts already point to.
    if (!PackAtlas(pictures_, &model_)) {
      *error = "the pictures do not fit an atlas of " + std::to_string(emote::kMaxAtlasSide) + " x " +
               std::to_string(emote::kMaxAtlasSide);
      return false;
    }
    // A trial write whose bytes are dropped: whatever the writer refuses is reported here, before
    // the caller gets the model.
    std::vector<uint8_t> bytes;
    if (!emote::WriteMotion(model_, &bytes, error)) return false;
    *model = std::move(model_);
    return true;
  }

 private:
  // Names are unique, so the first match is the only one; -1 means not found.
  int PartIndex(const std::string& name) const {
    for (size_t i = 0; i < model_.parts.size(); ++i)
      if (model_.parts[i].name == name) return static_cast<int>(i);
    return -1;
  }
  int VariableIndex(const std::string& name) const {
    for (size_t i = 0; i < model_.variables.size(); ++i)
      if (model_.variables[i].name == name) return static_cast<int>(i);
    return -1;
  }
  static void CheckName(const std::string& name) {
    if (name.empty() || name.size() > emote::kMaxNameBytes) throw LineError{"a name must have 1 to 255 bytes"};
  }

  void PartStatement(const std::vector<std::string>& words) {
    if (words.size() < 3) throw LineError{"part needs a name and image=FILE"};
    emote::Part part;
    part.name = words[1];
    CheckName(part.name);
    if (PartIndex(part.name) >= 0) throw LineError{"part '" + part.name + "' is named twice"};
    // The default draw order is the part's own index, 0 for the first, so later parts get higher
    // orders unless order= says otherwise.
    part.drawOrder = static_cast<int32_t>(model_.parts.size());
    bool pivotGiven = false;
    std::vector<std::string> images;
    for (size_t i = 2; i < words.size(); ++i) {
      size_t eq = words[i].find('=');
      if (eq == std::string::npos) throw LineError{"expected KEY=VALUE, found '" + words[i] + "'"};
      std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
      if (key == "image") {
        images = Split(value, ',');
      } else if (key == "pivot") {
        Pair(value, ',', "pivot", &part.pivotX, &part.pivotY);
        pivotGiven = true;
      } else if (key == "at") {
        Pair(value, ',', "at", &part.x, &part.y);
      } else if (key == "parent") {
        // The part itself is not in the list yet, so it cannot be its own parent, and a parent's
        // index is lower than its child's. That rules out cycles.
        part.parent = PartIndex(value);
        if (part.parent < 0) throw LineError{"parent '" + value + "' is not a part named above"};
      } else if (key == "order") {
        part.drawOrder = static_cast<int32_t>(Number(value, "order"));
      } else if (key == "opacity") {
        part.opacity = Number(value, "opacity");
      } else {
        throw LineError{"unknown key '" + key + "' (image, pivot, at, parent, order, opacity)"};
      }
    }
    // Also catches "image=" with nothing after it, for which Split returns no pieces.
    if (images.empty()) throw LineError{"part '" + part.name + "' has no image=FILE"};
    // Taken before the loop below adds this part's pictures. With 3 pictures loaded and
    // image=a.png,b.png, firstFrame is 3 and frameCount 2, so the part owns frames 3 and 4.
    part.firstFrame = static_cast<uint32_t>(pictures_.size());
    part.frameCount = static_cast<uint32_t>(images.size());
    for (const std::string& image : images) {
      if (image.empty()) throw LineError{"an empty image name"};
      pictures_.push_back(LoadPng(image[0] == '/' ? image : folder_ + image));
    }
    // Waits until the images are loaded, because the default comes from the first one's size: 101
    // x 60 gives a pivot of 50.5,30.
    if (!pivotGiven) {
      part.pivotX = static_cast<float>(pictures_[part.firstFrame].width) / 2;
      part.pivotY = static_cast<float>(pictures_[part.firstFrame].height) / 2;
    }
    model_.parts.push_back(std::move(part));
  }

  void VariableStatement(const std::vector<std::string>& words) {
    if (words.size() < 2 || words.size() > 4)
      throw LineError{"variable needs a name and may have an initial value and cycle=FRAMES"};
    CheckName(words[1]);
    if (VariableIndex(words[1]) >= 0) throw LineError{"variable '" + words[1] + "' is named twice"};
    // Starts at 0 with cycle 0, which stands for a variable without a cycle.
    emote::Variable variable{words[1], 0, 0};
    for (size_t i = 2; i < words.size(); ++i) {
      // The cycle and the initial value are told apart by prefix, not by place, so either may come
      // first.
      if (words[i].rfind("cycle=", 0) == 0) {
        variable.cycle = Number(words[i].substr(6), "cycle");
        if (variable.cycle < 0) throw LineError{"a cycle cannot be negative"};
      } else {
        variable.initial = Number(words[i], "initial value");
      }
    }
    model_.variables.push_back(std::move(variable));
  }

  void BindStatement(const std::vector<std::string>& words) {
    if (words.size() < 5) throw LineError{"bind needs VARIABLE PART PROPERTY and at least one IN:OUT key"};
    emote::Binding binding;
    int variable = VariableIndex(words[1]), part = PartIndex(words[2]);
    if (variable < 0) throw LineError{"variable '" + words[1] + "' is not named above"};
    if (part < 0) throw LineError{"part '" + words[2] + "' is not named above"};
    binding.variable = static_cast<uint32_t>(variable);
    binding.part = static_cast<uint32_t>(part);
    // The index found in the name table is cast to the enum below, so kPropertyNames must stay in
    // the order of emote::Property.
    size_t property = 0;
    while (property < std::size(emote::kPropertyNames) && words[3] != emote::kPropertyNames[property]) ++property;
    if (property == std::size(emote::kPropertyNames))
      throw LineError{"unknown property '" + words[3] + "' (move_x, move_y, rotate, scale, opacity, frame)"};
    binding.property = static_cast<emote::Property>(property);
    // Bindings share one key list and each owns a contiguous run of it. "bind v p rotate 0:0 1:30"
    // has 6 words, so its run is 2 keys long.
    binding.firstKey = static_cast<uint32_t>(model_.keys.size());
    for (size_t i = 4; i < words.size(); ++i) {
      emote::Key key;
      Pair(words[i], ':', "key", &key.input, &key.output);
      // The first key is exempt because back() would then be another binding's key, or the list
      // would be empty. Equal inputs pass; only a falling one is refused.
      if (i > 4 && key.input < model_.keys.back().input) throw LineError{"key inputs must rise: '" + words[i] + "'"};
      model_.keys.push_back(key);
    }
    binding.keyCount = static_cast<uint32_t>(words.size() - 4);
    model_.bindings.push_back(binding);
  }

  std::string folder_;
  emote::MotionModel model_;
  std::vector<Picture> pictures_;
};

}  // namespace

bool BuildMotionModel(const std::string& descriptionPath, emote::MotionModel* model, std::string* error) {
  std::ifstream in(descriptionPath);
  if (!in) {
    *error = "cannot read " + descriptionPath;
    return false;
  }
  Builder builder(Folder(descriptionPath));
  std::string line;
  // Blank and comment lines are counted too, so the number matches what an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> list{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    if (list.empty()) continue;
    try {
      builder.Statement(list);
    } catch (const LineError& e) {
      *error = "line " + std::to_string(number) + ": " + e.text;
      return false;
    }
  }
  return builder.Finish(model, error);
}

}  // namespace motiontool
