#pragma once
// The demo game's pictures as recipes: a name in cg/, a size, whether it is stored
// enciphered (.gax) or plain (.png), and the drawing. The version is part of the recipe's
// stamp: raise it whenever the drawing of that picture changes, so the next make redraws it.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Theme.h"

namespace demo {

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  bool enciphered = false;
  int version = 1;
  std::function<void(Canvas&)> draw;
};

// Message window body and ends, its system buttons, the choice plate.
std::vector<Picture> WindowPictures();
// The backlog page and its controls.
std::vector<Picture> BacklogPictures();
// The yes/no box with its question strips and the dimmed background behind it.
std::vector<Picture> DialogPictures();
// Sprite sheets of the click cursor and the skip and auto indicators.
std::vector<Picture> AnimationSheets();
// Background, title menu with its buttons, logo and the notice pages after it.
std::vector<Picture> ScenePictures();
// The night background, the two standing characters and the cut-in of the demo scene.
std::vector<Picture> CharacterPictures();
// The config and sound settings screens: backgrounds, button sheets, help strips, the
// shortcut page.
std::vector<Picture> ConfigPictures();
// The map screen and its sheet of places, status icons, digits and marker.
std::vector<Picture> MapPictures();
// The save and load screens' pages and sheets, and the picture of a slot without one.
std::vector<Picture> SavePictures();
// Parts of the animated characters and of the logo motion (put together by miravell-motion).
std::vector<Picture> MotionParts();

}  // namespace demo
