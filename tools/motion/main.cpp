// miravell-motion: builds a motion file (.psb) from PNG parts and a text description, and
// tells what a motion file holds. Exit codes: 0 done, 1 the input or output failed (the reason,
// with the description's line number where there is one, on standard error), 2 usage.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MotionDescription.h"
#include "MotionInfo.h"
#include "MotionPreview.h"
#include "emote/MotionModel.h"

namespace {

// Goes to standard output when asked for with --help, and to standard error when the arguments are
// wrong.
const char kUsage[] =
    "usage: miravell-motion build DESCRIPTION OUT.psb   make a motion file\n"
    "       miravell-motion info FILE.psb                 tell what a motion file holds\n"
    "       miravell-motion preview FILE.psb OUT.png [NAME=VALUE...] [--frames N] [--scale S]\n"
    "                                                     draw it on the 1280 x 720 screen,\n"
    "                                                     variables set, N frames progressed\n"
    "       miravell-motion --help                        this text\n"
    "\n"
    "A description has one statement a line ('#' starts a comment):\n"
    "  part NAME image=FILE[,FILE...] [pivot=X,Y] [at=X,Y] [parent=PART] [order=N] [opacity=F]\n"
    "  variable NAME [INITIAL] [cycle=FRAMES]\n"
    "  bind VARIABLE PART PROPERTY IN:OUT [IN:OUT...]\n"
    "Images are PNG files beside the description, one per frame; the pivot is in the first\n"
    "image's pixels (default its centre); at places the pivot in the parent's space; a parent\n"
    "is a part named above. PROPERTY: move_x, move_y, rotate (degrees, clockwise), scale,\n"
    "opacity, frame (steps). Keys rise in input. A variable with a cycle runs by itself,\n"
    "one unit a frame, from 0 to FRAMES and round again (blinks, breathing).\n";

// Returns the exit code so that callers can write "return Fail(...)".
int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-motion: %s\n", message.c_str());
  return 1;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Writes through a temporary file beside out, so a failed build leaves out as it was.
bool WriteWhole(const std::string& out, const std::vector<uint8_t>& bytes) {
  // In the same folder as out, so the rename stays within one file system and can replace out in
  // one step.
  std::string temporary = out + ".part";
  {
    // The inner block closes the file before it is renamed.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers opening, writing and flushing, because a stream that failed earlier stays
    // failed.
    if (!file.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  return std::rename(temporary.c_str(), out.c_str()) == 0;
}

// Nothing is written until the model and its bytes are complete, so an error in the description
// never touches out.
int Build(const std::string& description, const std::string& out) {
  emote::MotionModel model;
  std::string error;
  if (!motiontool::BuildMotionModel(description, &model, &error)) return Fail(description + ": " + error);
  std::vector<uint8_t> bytes;
  if (!emote::WriteMotion(model, &bytes, &error)) return Fail(description + ": " + error);
  if (!WriteWhole(out, bytes)) return Fail("cannot write " + out);
  return 0;
}

int Info(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  // The whole file is read into memory, as the parser takes one block of bytes; its size is also
  // what the report shows.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  emote::MotionModel model;
  std::string error;
  if (!emote::ParseMotion(bytes.data(), bytes.size(), &model, &error))
    return Fail(path + " is not a readable motion file: " + error);
  std::fputs(motiontool::DescribeMotion(model, bytes.size()).c_str(), stdout);
  return 0;
}

// preview FILE OUT [NAME=VALUE...] [--frames N] [--scale S]; 2 for arguments it cannot read.
int Preview(const std::vector<std::string>& args) {
  motiontool::PreviewSettings settings;
  // args[0] is "preview", args[1] the motion file and args[2] the picture, so the optional words
  // start at 3.
  for (size_t i = 3; i < args.size(); ++i) {
    bool option = args[i] == "--frames" || args[i] == "--scale";
    size_t eq = args[i].find('=');
    // An option takes its value from the next word, a variable from the text after '='. "--scale"
    // as the last word gives an empty text, which is refused below. Without a '=', npos + 1 wraps
    // to 0 and the whole word is taken, which the eq test then refuses. The const reference keeps
    // the temporary string alive, so end stays valid.
    const std::string& text = option ? (i + 1 < args.size() ? args[i + 1] : std::string()) : args[i].substr(eq + 1);
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // A variable needs a name before the '=', so "=1" is refused; "smile=0.5" has eq 5 and gives
    // the name "smile" and the value 0.5.
    if ((!option && (eq == std::string::npos || eq == 0)) || text.empty() || *end != 0) return Usage();
    // The extra ++i steps over the option's value, which would otherwise be read as a variable of
    // its own.
    if (args[i] == "--frames") settings.frames = value, ++i;
    else if (args[i] == "--scale") settings.scale = value, ++i;
    else settings.variables.emplace_back(args[i].substr(0, eq), value);
  }
  // Opened only after all arguments are read, so a bad argument gives exit code 2 even when the
  // file is missing.
  std::ifstream in(args[1], std::ios::binary);
  if (!in) return Fail("cannot read " + args[1]);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!motiontool::PreviewMotion(bytes, settings, args[2], &error)) return Fail(args[1] + ": " + error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program name, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() == 2 && args[0] == "info") return Info(args[1]);
  // The only command with an open-ended word count; at least 3 words guarantee that args[1] and
  // args[2] exist in Preview.
  if (args.size() >= 3 && args[0] == "preview") return Preview(args);
  return Usage();
}
