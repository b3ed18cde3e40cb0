/*
 * Forks the engine inside a prepared folder and talks to it only through files: the automation
 * script goes in, and the trace and standard error come out. Start launches it and returns at
 * once, WaitForTraceLine polls the growing trace, and Wait reaps the process before reading its
 * results. The trace name ties these steps together, so the same name must be passed to each of
 * them for one run. The free functions build automation lines, prepare demo data and search text.
 */
#include "e2e/engine_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "shell/MOSysConfig.h"

namespace e2e {

namespace {

// A final newline adds no empty last entry, and empty text gives an empty list.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

// The program ends at start-up without a compiled script, so every folder gets a small one.
GameFolder::GameFolder() {
  std::filesystem::copy_file(MIRAVELL_PROGRAM, dir_.File("miravell"));
  dir_.Write("orvo_sce.txt", "KeyWait\r\n");
  std::string compile = std::string(MIRAVELL_COMPILER) + " '" + dir_.Path() + "' 2>/dev/null";
  // A failed compile is recorded without stopping the constructor, so the test goes on and fails
  // at its end.
  EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
}

pid_t GameFolder::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& automation,
                        const std::vector<std::string>& environment, const std::string& traceName) {
  std::string script;
  for (const std::string& line : automation) script += line + "\n";
  std::string automationName = traceName + ".automation";
  dir_.Write(automationName, script);
  // A trace left by an earlier run under the same name would let WaitForTraceLine match before
  // this engine has written anything.
  std::filesystem::remove(dir_.File(traceName));
  std::string program = dir_.File("miravell");
  std::string errorFile = dir_.File(traceName + ".stderr");
  std::vector<std::string> env = {"MIRAVELL_AUTOMATION=" + dir_.File(automationName),
                                  "MIRAVELL_TRACE=" + dir_.File(traceName)};
  // The caller's entries come last: putenv replaces an earlier value of the same name, so they win
  // over the two above.
  env.insert(env.end(), environment.begin(), environment.end());
  std::string startIn = workingDirectory_.empty() ? dir_.Path() : workingDirectory_;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(startIn.c_str()) != 0) _exit(126);
    // putenv keeps the pointer instead of copying, so env must stay alive and unchanged until
    // execv.
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    if (!freopen(errorFile.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers inherited from the test process, which exit
    // would run and flush a second time.
    _exit(127);
  }
  return pid;
}

EngineResult GameFolder::Wait(pid_t pid, const std::string& traceName, int seconds) {
  EngineResult result;
  // The process has to end first; files read earlier could still lack their last lines.
  result.exitCode = WaitForExit(pid, seconds, "the engine");
  result.standardError = Read(traceName + ".stderr");
  result.trace = SplitLines(Read(traceName));
  return result;
}

bool MakeDemo(const GameFolder& game) {
  std::string binaries = std::filesystem::path(MIRAVELL_PROGRAM).parent_path().string();
  std::string make = "bash '" MIRAVELL_SOURCE_DIR "/tools/make-demo' '" + game.Path() + "' '" + binaries + "'";
  return std::system(make.c_str()) == 0;
}

bool WriteSettingsWithTextSpeed(const GameFolder& game, int32_t textSpeed) {
  MOSysConfig settings;
  settings.Initialize();
  settings.SetDefaults();
  settings.SetFolder(platform::EnginePath(game.Path()) + "\\");
  settings.Record().SetTextSpeed(textSpeed);
  return settings.SaveSystemData();
}

std::vector<std::string> ToTheTitle() {
  std::vector<std::string> lines = {"wait 1500"};
  // Each round takes 900 ms, so the whole sequence lasts 1500 + 5 x 900 + 1000 = 7000 ms.
  for (int i = 0; i < 5; ++i) lines.insert(lines.end(), {"keydown 32", "wait 100", "keyup 32", "wait 800"});
  lines.push_back("wait 1000");
  return lines;
}

std::vector<std::string> ToThePlayScreen() {
  std::vector<std::string> lines = ToTheTitle();
  // The start button is at (37, 15), 432 x 52.
  lines.insert(lines.end(), {"move 250 40", "wait 100", "click 250 40"});
  return lines;
}

int WaitForExit(pid_t pid, int seconds, const std::string& what) {
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // With WNOHANG, waitpid gives 0 while the child is still running, which keeps the deadline
  // checked.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << what << " did not end within " << seconds << " s";
      kill(pid, SIGKILL);
      // The killed child still has to be reaped, or it stays a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

EngineResult GameFolder::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& automation,
                             const std::vector<std::string>& environment) {
  return Wait(Start(arguments, automation, environment));
}

bool GameFolder::WaitForTraceLine(const std::string& line, const std::string& traceName) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& l : SplitLines(Read(traceName)))
      if (l == line) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

int LineOf(const std::string& source, const std::string& text) {
  int number = 1;
  for (size_t at = 0; at < source.size(); ++number) {
    if (source.compare(at, text.size(), text) == 0) return number;
    size_t end = source.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return 0;
}

}  // namespace e2e
