#pragma once
// What the text and choice commands need of the message window and the choice list. The
// shell hands in the real ones; tests record the calls.
#include <cstdint>
#include <optional>
#include <string>

namespace script {

class TextHost {
 public:
  virtual ~TextHost() = default;
  // Adds the message to the backlog and lays it out (voice and name may be absent).
  virtual void ShowMessage(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                           const std::string& text) = 0;
  virtual void ShowWindow() = 0;
  // Hides the window, clears the pending input and drops the on-screen controls.
  virtual void HideWindow() = 0;
  virtual void RebuildButtons() = 0;
  // The choice list: counts ((-1, -1) closes it), one visible choice at its display position,
  // then the list shown.
  virtual void SetChoiceCounts(int32_t visible, int32_t total) = 0;
  virtual void AddChoice(int32_t number, int32_t position, const std::string& text) = 0;
  virtual void ShowChoices() = 0;
};

}  // namespace script
