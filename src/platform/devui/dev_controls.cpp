// The controls of a developer window, placed at client pixels as dialog templates place them.
#include <cstring>

#include "platform/devui/dev_window.h"
#include "platform/files.h"

namespace platform {

namespace {

// Draws the controls of a developer window with Dear ImGui at fixed client pixels, between
// BeginDevFrame and EndDevFrame. CP932 text becomes UTF-8 on the way in, and an edit converts it
// back. Buttons, edits and list boxes note their rectangles by id in the window being drawn, and
// the next frame uses them to tell a free click from one on a control. The DevTake functions hand
// out a pending cancel or click once.
ImVec2 At(int x, int y) { return ImVec2(static_cast<float>(x), static_cast<float>(y)); }

void Remember(int id, DevRect rect) {
  if (DevWindow* w = DrawingDevWindow()) w->drawingNow[id] = rect;
}

}  // namespace

void DevLabel(int, DevRect rect, std::string_view textCp932, DevAlign align, bool onWhite) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (onWhite) draw->AddRectFilled(At(rect.x, rect.y), At(rect.x + rect.width, rect.y + rect.height), IM_COL32_WHITE);
  std::string text = DevUtf8(textCp932);
  ImVec2 size = ImGui::CalcTextSize(text.c_str());
  float x = static_cast<float>(rect.x);
  // In a rectangle 100 wide, text 40 wide starts 60 further right here, or 30 when centred. Text
  // wider than the rectangle starts left of it and is cut by the clip rectangle.
  if (align == DevAlign::kRight) x += static_cast<float>(rect.width) - size.x;
  if (align == DevAlign::kCentre) x += (static_cast<float>(rect.width) - size.x) / 2.0f;
  float y = static_cast<float>(rect.y) + (static_cast<float>(rect.height) - size.y) / 2.0f;
  draw->PushClipRect(At(rect.x, rect.y), At(rect.x + rect.width, rect.y + rect.height), true);
  draw->AddText(ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
  draw->PopClipRect();
}

bool DevButton(int id, DevRect rect, std::string_view labelCp932) {
  Remember(id, rect);
  ImGui::SetCursorPos(At(rect.x, rect.y));
  ImGui::PushID(id);
  // ImGui hides what follows ## but counts it in the id, so an empty label still names a button.
  std::string label = DevUtf8(labelCp932) + "##button";
  bool pressed = ImGui::Button(label.c_str(), At(rect.width, rect.height));
  ImGui::PopID();
  return pressed;
}

bool DevEdit(int id, DevRect rect, std::string* textCp932, bool takeFocus) {
  Remember(id, rect);
  ImGui::SetCursorPos(At(rect.x, rect.y));
  ImGui::SetNextItemWidth(static_cast<float>(rect.width));
  if (takeFocus) ImGui::SetKeyboardFocusHere();
  char buffer[128] = {};
  std::string text = DevUtf8(*textCp932);
  std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
  ImGui::PushID(id);
  // The caller's text is written only after a change, so untouched text never makes the trip
  // through UTF-8 and back.
  if (ImGui::InputText("##edit", buffer, sizeof buffer, ImGuiInputTextFlags_AutoSelectAll))
    *textCp932 = Cp932FromUtf8(buffer);
  // This asks about the last item submitted, so no other item may come between it and the edit.
  bool active = ImGui::IsItemActive();
  ImGui::PopID();
  return active;
}

void DevGroupBox(DevRect rect, std::string_view captionCp932) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  std::string caption = DevUtf8(captionCp932);
  ImVec2 size = ImGui::CalcTextSize(caption.c_str());
  float lineY = static_cast<float>(rect.y) + size.y / 2.0f;
  draw->AddRect(ImVec2(static_cast<float>(rect.x), lineY), At(rect.x + rect.width, rect.y + rect.height),
                ImGui::GetColorU32(ImGuiCol_Border));
  ImVec2 captionAt(static_cast<float>(rect.x) + 8.0f, static_cast<float>(rect.y));
  // Painted after the frame and before the caption, this opens a gap in the top line, from 6
  // pixels right of the box's left edge to 2 past the text.
  draw->AddRectFilled(ImVec2(captionAt.x - 2.0f, captionAt.y), ImVec2(captionAt.x + size.x + 2.0f, captionAt.y + size.y),
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
  draw->AddText(captionAt, ImGui::GetColorU32(ImGuiCol_Text), caption.c_str());
}

void DevListBox(int id, DevRect rect, const std::vector<std::string>& linesCp932) {
  Remember(id, rect);
  ImGui::SetCursorPos(At(rect.x, rect.y));
  ImGui::PushID(id);
  if (ImGui::BeginListBox("##list", At(rect.width, rect.height))) {
    for (size_t i = 0; i < linesCp932.size(); ++i) {
      // The index as id keeps lines with equal text apart.
      ImGui::PushID(static_cast<int>(i));
      ImGui::Selectable(DevUtf8(linesCp932[i]).c_str());
      ImGui::PopID();
    }
    ImGui::EndListBox();
  }
  ImGui::PopID();
}

bool DevTakeCancel() {
  DevWindow* w = DrawingDevWindow();
  if (w == nullptr || !w->cancelPressed) return false;
  // An Escape stays pending across frames until taken here, whereas BeginDevFrame works out a free
  // click anew each frame.
  w->cancelPressed = false;
  return true;
}

bool DevTakeClick(int* x, int* y) {
  DevWindow* w = DrawingDevWindow();
  if (w == nullptr || !w->clickFree) return false;
  w->clickFree = false;
  *x = static_cast<int>(w->click.x);
  *y = static_cast<int>(w->click.y);
  return true;
}

}  // namespace platform
