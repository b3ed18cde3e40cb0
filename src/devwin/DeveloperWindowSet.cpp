/*
 * Opens, feeds, redraws and closes the developer windows, pairing each placed window with the
 * object that draws its contents. Open attaches a content object only once its window exists;
 * notices from the game are dropped while their window is not attached. Refresh is the periodic
 * step: it draws each open window or closes it on request, and it also drives the scenario reload.
 */
#include "devwin/DeveloperWindowSet.h"

#include "devwin/MOSysFlagWindow.h"

DeveloperWindowSet g_developerWindows;

namespace {

// "実行中のシナリオ表示"
constexpr char kScenarioCaption[] = "\x8e\xc0\x8d\x73\x92\x86\x82\xcc\x83\x56\x83\x69\x83\x8a\x83\x49\x95\x5c\x8e\xa6";
// Where a window opens without a stored place.
constexpr int kFlagLeft = 10, kFlagTop = 10, kOtherLeft = 800, kOtherTop = 10;

}  // namespace

// The mode is tested first, so a window the mode lacks is not even tried, and a window that fails
// to open does not hold back the others.
void DeveloperWindowSet::Open(int32_t mode, const std::string& gameFolder) {
  if (HasFlagWindow(mode) &&
      flagPlace_.Open("FLAG WINDOW", MOSysFlagWindow::kWidth, MOSysFlagWindow::kHalfHeight, kFlagLeft, kFlagTop))
    g_sysFlagWindow.Attach(flagPlace_.Get());
  if (HasScenarioWindow(mode) &&
      scenarioPlace_.Open(kScenarioCaption, ScenarioWindow::kWidth, ScenarioWindow::kHeight, kOtherLeft, kOtherTop)) {
    scenario_.Attach(scenarioPlace_.Get());
    // Watching starts only with the scenario window open, since that window takes the reload
    // requests and shows the log.
    reload_.Start(gameFolder, mode);
  }
  if (HasTextureList(mode) &&
      texturePlace_.Open("TextureList", TextureListWindow::kWidth, TextureListWindow::kHeight, kOtherLeft, kOtherTop))
    textureList_.Attach(texturePlace_.Get());
}

void DeveloperWindowSet::FlagChanged(uint8_t kind, int32_t number) {
  if (g_sysFlagWindow.IsAttached()) g_sysFlagWindow.FlagChanged(kind, number);
}

void DeveloperWindowSet::SetSoundRow(int32_t row, const std::string& textCp932) {
  if (g_sysFlagWindow.IsAttached()) g_sysFlagWindow.SetSoundRow(row, textCp932);
}

void DeveloperWindowSet::ClearSoundRows() {
  if (g_sysFlagWindow.IsAttached()) g_sysFlagWindow.ClearSoundRows();
}

void DeveloperWindowSet::ShowScenarioRows(const std::vector<std::string>& rows) {
  if (scenario_.IsAttached()) scenario_.ShowRows(rows);
}

// A window asked to close (its close button or the window manager) closes like the dialog
// does: its place is written at once.
void DeveloperWindowSet::Refresh() {
  if (flagPlace_.IsOpen()) {
    if (platform::DevCloseRequested(flagPlace_.Get())) {
      g_sysFlagWindow.Detach();
      flagPlace_.Close();
    } else {
      g_sysFlagWindow.Draw();
    }
  }
  if (scenarioPlace_.IsOpen()) {
    // A requested close skips Draw; otherwise Draw runs and its true result closes the window as
    // well.
    if (platform::DevCloseRequested(scenarioPlace_.Get()) || scenario_.Draw()) {
      scenario_.Detach();
      scenarioPlace_.Close();
      reload_.Stop();
    } else {
      std::vector<std::string> log;
      // Polled at each refresh, with or without a request from the window. A failure shows its
      // log, a success empties it, and any other outcome leaves the shown log alone.
      ScenarioReload::Outcome outcome = reload_.Poll(scenario_.TakeReloadRequest(), &log);
      if (outcome == ScenarioReload::Outcome::kFailed) scenario_.ShowLog(log);
      if (outcome == ScenarioReload::Outcome::kReloaded) scenario_.ShowLog({});
    }
  }
  if (texturePlace_.IsOpen()) {
    if (platform::DevCloseRequested(texturePlace_.Get()) || textureList_.Draw()) {
      textureList_.Detach();
      texturePlace_.Close();
    }
  }
}

// Runs for all windows whether or not they were opened. Contents are detached before their window
// is closed, the same order as in Refresh.
void DeveloperWindowSet::CloseAll() {
  reload_.Stop();
  g_sysFlagWindow.Detach();
  flagPlace_.Close();
  scenario_.Detach();
  scenarioPlace_.Close();
  textureList_.Detach();
  texturePlace_.Close();
}
