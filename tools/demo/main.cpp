// miravell-demo: draws the demo game's pictures into GAMEDIR/cg, only those whose recipe
// changed since the last run. tools/make-demo calls it when it makes the demo game.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "PictureStore.h"

namespace {

const char kUsage[] =
    "usage: miravell-demo GAMEDIR   draw the demo's pictures into GAMEDIR/cg and the parts of its\n"
    "                               motion files into GAMEDIR/motion/cg (only those whose recipe\n"
    "                               changed since the last run)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "miravell-demo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) return Fail(std::string("expected GAMEDIR\n") + kUsage);

  static const struct {
    demo::Face face;
    const char* package;
  } kFonts[] = {{demo::Face::Gothic, "fonts-ipafont-gothic"}, {demo::Face::Mincho, "fonts-ipafont-mincho"}};
  for (const auto& font : kFonts)
    if (!demo::FamilyInstalled(demo::FamilyName(font.face)))
      return Fail(std::string("the font ") + demo::FamilyName(font.face) + " is not installed (Debian package " +
                  font.package + "; run tools/install-deps)");

  std::vector<demo::Picture> pictures;
  for (auto list : {demo::WindowPictures, demo::BacklogPictures, demo::DialogPictures, demo::AnimationSheets,
                     demo::ScenePictures, demo::CharacterPictures, demo::MapPictures, demo::ConfigPictures,
                     demo::SavePictures})
    for (demo::Picture& picture : list()) pictures.push_back(std::move(picture));

  auto start = std::chrono::steady_clock::now();
  demo::MakeResult result = demo::MakePictures(argv[1], pictures);
  if (!result.error.empty()) return Fail(result.error);
  // The parts of the motion files go to GAMEDIR/motion/cg, outside the engine's picture
  // folder: the engine sees only the motion files made of them.
  demo::MakeResult parts = demo::MakePictures(std::filesystem::path(argv[1]) / "motion", demo::MotionParts());
  if (!parts.error.empty()) return Fail(parts.error);
  result.drawn += parts.drawn, result.kept += parts.kept;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "miravell-demo: %d pictures drawn, %d unchanged (%.1f s)\n", result.drawn, result.kept, seconds);
  return 0;
}
