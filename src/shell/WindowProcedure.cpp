// The game window's procedure: forwards input to the current stage as input codes.
#include <string>

#include "platform/host.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"

namespace {

void TraceInput(const char* what, int32_t state, int32_t code) {
  platform::Trace(std::string(what) + " " + std::to_string(state) + " " + std::to_string(code));
}

// Without a stage the code is dropped and nothing is traced, so the handlers below can pass a null
// stage on.
void Forward(MOStage* stage, int32_t state, int32_t code) {
  if (stage == nullptr) return;
  TraceInput("input", state, code);
  stage->OnInput(code);
}

}  // namespace

platform::LRESULT MOSysMain::WindowProcedure(platform::HWND window, uint32_t message, platform::WPARAM wParam,
                                             platform::LPARAM lParam) {
  using namespace platform;
  MOSysMain& sys = g_sysMain;
  // State and stage are read once per message: if a handler changes the state, the rest of that
  // message still goes to the stage that was current when it arrived.
  int32_t state = sys.GetState();
  MOStage* stage = sys.GetStage(state);
  switch (message) {
    case WM_DESTROY:
      // The developer windows are owned by the game window: they close first.
      if (DeveloperWindows* developer = sys.GetDeveloperWindows()) developer->CloseAll();
      // The window still exists during WM_DESTROY, so its rectangle can still be read here.
      if (sys.IsDeveloperDisplay()) sys.SaveWindowPosition();
      Trace("destroy");
      sys.SetState(kStateQuit);
      return 0;
    case WM_PAINT:
      return 0;
    case WM_KEYDOWN:
      Forward(stage, state, static_cast<int32_t>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // The held code is cleared even when there is no stage. Any key or button release ends it,
      // whichever input set it.
      g_inputControl.ClearCode();
      if (stage != nullptr) {
        TraceInput("release", state, 0);
        stage->OnInputRelease();
      }
      return 0;
    case WM_MOUSEMOVE:
      if (stage == nullptr) return 0;
      stage->OnMouseMove();
      // A move without the left button counts as a release, so a stage gets OnInputRelease again
      // and again while the mouse moves and must accept it without a press before it.
      if (wParam & MK_LBUTTON)
        Forward(stage, state, kInputDrag);
      else
        stage->OnInputRelease();
      return 0;
    case WM_LBUTTONDOWN:
      Forward(stage, state, kInputLeftClick);
      return 0;
    case WM_RBUTTONDOWN:
      Forward(stage, state, kInputRightClick);
      return 0;
    case WM_MBUTTONDOWN:
      return 0;
    case WM_MOUSEWHEEL:
      Forward(stage, state, WheelDelta(wParam) > 0 ? kInputWheelUp : kInputWheelDown);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // comparing: 0xF102 still matches SC_KEYMENU, 0xF100.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 1;  // Alt or F10 alone opens no menu
      return DefWindowProc(window, message, wParam, lParam);
    case MM_MCINOTIFY:
      return 0;
    case WM_APP + 1:
      // The stream timer's tick: the music stream refills.
      g_sysMain.OnStreamTick();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
