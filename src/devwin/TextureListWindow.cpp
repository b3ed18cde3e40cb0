/*
 * Draws the texture list window, fetching the lines anew each frame, and reports OK to the caller,
 * which does the closing.
 */
#include "devwin/TextureListWindow.h"

#include "graphics/MOTextureControl.h"

bool TextureListWindow::Draw() {
  if (window_ == nullptr) return false;
  platform::BeginDevFrame(window_);
  platform::DevListBox(1003, platform::DevRect{8, 8, kWidth - 16, kHeight - 50}, g_textureControl.TextureListLines());
  bool ok = platform::DevButton(1, platform::DevRect{kWidth / 2 - 40, kHeight - 34, 80, 24}, "OK");
  platform::EndDevFrame(window_);
  return ok;
}
