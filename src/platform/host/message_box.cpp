// Modal message boxes through SDL; on a run without a screen the text goes to standard error.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/host/sdl_video.h"

namespace platform {

namespace {

// Standard error gets the text with plain line ends.
void PrintToStandardError(const std::string& caption, std::string text) {
  // Erasing moves the next character to `at`, so the search goes on from there; "\r\n" ends up as
  // "\n".
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) text.erase(at, 1);
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

struct Button {
  int id;
  const char* text;
};

}  // namespace

int MessageBox(std::string_view textCp932, std::string_view captionCp932, uint32_t flags) {
  std::string text = Utf8FromCp932(textCp932);
  std::string caption = Utf8FromCp932(captionCp932);
  // The low four bits choose the set of buttons; a set other than these two gets a single OK
  // button.
  bool yesNo = (flags & 0xF) == MB_YESNO;
  bool okCancel = (flags & 0xF) == MB_OKCANCEL;
  int firstAnswer = yesNo ? IDYES : IDOK;

  // Nobody can answer without a screen, so the call returns IDYES or IDOK at once instead of
  // blocking.
  if (!EnsureSdlVideo() || IsHeadlessVideo()) {
    PrintToStandardError(caption, text);
    return firstAnswer;
  }

  Button buttons[2] = {{firstAnswer, yesNo ? "Yes" : "OK"}, {yesNo ? IDNO : IDCANCEL, yesNo ? "No" : "Cancel"}};
  int count = (yesNo || okCancel) ? 2 : 1;
  SDL_MessageBoxButtonData data[2];
  for (int i = 0; i < count; ++i) {
    data[i].flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data[i].buttonid = buttons[i].id;
    data[i].text = buttons[i].text;
  }
  // A lone button answers to both Return and Escape.
  if (count == 1) data[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

  uint32_t icon = flags & 0xF0;
  SDL_MessageBoxData box{};
  box.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
              : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                       : SDL_MESSAGEBOX_INFORMATION;
  box.window = SDL_GL_GetCurrentWindow();
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = count;
  box.buttons = data;
  int chosen = firstAnswer;
  // A box that SDL cannot show counts as answered with the first button, and its text still
  // reaches standard error.
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    PrintToStandardError(caption, text);
    return firstAnswer;
  }
  // SDL gives -1 when the box is closed without a button; that counts as the last one: No, Cancel,
  // or OK when it stands alone.
  return chosen < 0 ? buttons[count - 1].id : chosen;
}

}  // namespace platform
