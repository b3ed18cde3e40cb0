#pragma once
// Host services the engine takes from the system: the millisecond clock, sleeping, periodic
// timers, local time, message boxes, the executable's location, single-instance locking,
// the desktop size and optical discs. Texts handed in are the engine's CP932 bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Milliseconds from a monotonic clock; wraps around like a 32-bit counter.
uint32_t timeGetTime();
void Sleep(uint32_t milliseconds);
// Timer resolution requests; the host clock is always fine-grained, so these do nothing.
void timeBeginPeriod(uint32_t milliseconds);
void timeEndPeriod(uint32_t milliseconds);

// A periodic timer: `callback` runs on a timer thread of its own every `periodMs` until
// killed. Callers keep the callback tiny (posting a window message). Returns an id (> 0),
// or 0 when no thread could be started.
uint32_t timeSetEvent(uint32_t periodMs, std::function<void()> callback);
// Stops the timer and waits until its callback is no longer running. Unknown ids are ignored.
void timeKillEvent(uint32_t id);

struct LocalTime {
  int year, month, day, dayOfWeek, hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();

// Message box flags and answers, as the engine uses them.
constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4;
constexpr uint32_t MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                   MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
// Shows a modal box with CP932 text and caption and returns the button chosen. Without a
// display the text goes to standard error and the box answers at once with its first
// button (OK or Yes), so nothing blocks a run without a screen.
int MessageBox(std::string_view textCp932, std::string_view captionCp932, uint32_t flags);

// Host path of the running program's folder, ending in '/'; empty when unknown.
std::string ExecutableFolder();
// The running program's own file (host path); empty when the system does not tell.
std::string ExecutablePath();
// Engine path (CP932, '\' separators) of the running program; empty when unknown.
std::string ModuleFileName();

// Takes the single-instance lock of a game folder (a lock on the folder itself, held until
// the process ends). False when another process holds it.
bool AcquireInstanceLock(const std::string& hostFolder);

// Size of the desktop the game window lives on. Without a real display a virtual desktop of
// 1920 x 1080 is reported.
struct Size {
  int width, height;
};
Size DesktopSize();
// True when the display can show 1280 x 720 at 32 bits per pixel in full screen.
bool IsFullScreenModeAvailable();

// A mounted optical disc: its device, mount point (host path) and volume label.
struct OpticalDisc {
  std::string device, mountPoint, label;
};
// Optical discs (/dev/sr*) mounted now, in device order. The label comes from the labelled
// device links, else from the mount point's last component. The two folders can be replaced
// for tests.
std::vector<OpticalDisc> MountedOpticalDiscs(const std::string& mountsFile = "/proc/mounts",
                                             const std::string& byLabelFolder = "/dev/disk/by-label");

// Automated runs: when the environment variable MIRAVELL_TRACE names a file, each line given
// here is appended to it (a record of what the engine did, for whole-program tests).
// Otherwise nothing happens.
void Trace(const std::string& line);

// Tells the system that a large buffer about to be filled once (decoded sound, say) may be
// backed by large pages: filling it then costs a few page faults instead of one per 4 KB.
void AdviseLargeBuffer(void* data, size_t bytes);

// The engine's first step: when the system gives large pages only to memory that asks for
// them (transparent huge pages in "madvise" mode), restarts the program, once, with glibc's
// allocator asking for them for its large blocks and its heap (the tunable
// glibc.malloc.hugetlb=1). A software renderer fills tens of megabytes of textures, frame
// buffers and compiled code before the first picture; on a virtual machine each 4 KB page
// fault costs many microseconds, and the large pages take most of them away. Returns (and
// the program goes on as it is) when no restart is needed, when GLIBC_TUNABLES already names
// the tunable (a player's glibc.malloc.hugetlb=0 keeps the usual pages), or when the restart
// fails.
void RestartWithLargePageHeap(char** argv);
// The GLIBC_TUNABLES value to restart with, given the system's transparent-huge-page mode
// (the text of /sys/kernel/mm/transparent_hugepage/enabled) and the present value (null when
// unset); empty when the program should not restart.
std::string LargePageTunables(const std::string& hugePageMode, const char* tunables);

// The process's resident memory now and at its highest, in kB (VmRSS, VmHWM); 0 when the
// system does not tell.
struct ResidentMemory {
  long currentKb = 0, peakKb = 0;
};
ResidentMemory ReadResidentMemory();

}  // namespace platform
