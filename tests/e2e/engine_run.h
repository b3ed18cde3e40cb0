#pragma once
// Runs the engine program as a player would: a copy of it in a game folder of its own,
// started there, with input played in from an automation file and what it did read back
// from its trace file.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

struct EngineResult {
  int exitCode = -1;  // -1: killed by a signal or not started
  std::string standardError;
  std::vector<std::string> trace;
};

class GameFolder {
 public:
  GameFolder();
  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }
  std::string Read(const std::string& name) const { return testsupport::TempDir::Read(dir_.File(name)); }

  // Starts the engine with the automation lines and optional extra environment entries;
  // returns its process id. traceName names the trace file inside the folder.
  pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& automation,
              const std::vector<std::string>& environment = {}, const std::string& traceName = "trace.txt");
  // The folder the engine is started in (the game folder unless set): a player may start it
  // from anywhere.
  void SetWorkingDirectory(const std::string& hostPath) { workingDirectory_ = hostPath; }
  // Waits for a started engine (at most `seconds`, then it is killed) and collects its result.
  EngineResult Wait(pid_t pid, const std::string& traceName = "trace.txt", int seconds = 60);
  // Start and Wait.
  EngineResult Run(const std::vector<std::string>& arguments, const std::vector<std::string>& automation,
                   const std::vector<std::string>& environment = {});
  // Waits until the trace holds the line (at most 30 s); false when it never came.
  bool WaitForTraceLine(const std::string& line, const std::string& traceName = "trace.txt");

 private:
  testsupport::TempDir dir_;
  std::string workingDirectory_;
};

// Runs tools/make-demo into the game folder as ./play does; true when it succeeded.
bool MakeDemo(const GameFolder& game);
// Writes the game folder's settings: the defaults with this text speed (1 writes each message
// at once); true when written.
bool WriteSettingsWithTextSpeed(const GameFolder& game, int32_t textSpeed);
// Automation lines that take the demo from its start to the title menu: five held Space
// presses skip the logo's pages (the first waits for the logo to be up; one more than needed
// lands on the title, where it hovers nothing).
std::vector<std::string> ToTheTitle();
// And on to the play screen: the title's start button is clicked.
std::vector<std::string> ToThePlayScreen();

// Waits for a child process to end, at most seconds, then kills it and records a failure
// naming what hung; its exit code, or -1 when it was killed or ended by a signal.
int WaitForExit(pid_t pid, int seconds, const std::string& what);

// The number of the source line (from 1) that starts with text; 0 when there is none.
int LineOf(const std::string& source, const std::string& text);

// The trace lines that start with prefix.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace e2e
