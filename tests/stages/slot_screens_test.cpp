// The save and load screens: the page of the last save, digits and badge, saving into an
// empty and a used slot, a save that cannot be written, the wheel's wrapping with the load
// screen's page of automatic saves, delete one and delete all, the keys' focus table, the
// thumbnail under the cursor, and a refused slot on the load screen.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "shell/MOSysSave.h"
#include "shell/SaveThumbnails.h"
#include "stage_fixture.h"
#include "stages/MOStageLoad.h"
#include "stages/MOStageSave.h"

namespace {

using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_RETURN;
using platform::VK_RIGHT;
using platform::VK_UP;
using S = MOStageSLBase;

constexpr int32_t kYes = MOSystemMessageBox::kYesButton, kNo = MOSystemMessageBox::kNoButton;
// The ids by which the tests find what the screen shows. Date and number digits take consecutive
// layers from 2620 on, so the first unused id ends their count.
constexpr int32_t kBadgeLayer = 5203, kBannerLayer = 2304, kThumbnailLayer = 2302, kFirstDigitLayer = 2620;

// The fixture gives the tests a temporary game folder, cleared slots and neutral settings. A test
// usually saves some slots, sets the last slot so that the wanted page opens, enters a screen,
// then hovers and sends input codes, and checks slots, settings, layers and buttons.
class SlotScreens : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so it has to be checked
    // here before the globals are touched.
    if (IsSkipped()) return;
    for (const char* sheet : {"spSave", "spSaveButton", "spLoad", "spLoadButton", "spMsgbox"}) Sheet(sheet, 1024, 1024);
    Sheet("spMsgboxBase", 16, 9);
    // The default picture is far smaller than a saved thumbnail, which lets a test tell the two
    // apart by a source width of 32 against 864.
    Sheet("pSaveThumbDef", 32, 18);
    // Thumbnails are written to the cg folder, and putting a file there makes sure that the folder
    // exists.
    folder_.Write("cg/keep.txt", "x");
    // File names are appended directly to this path, so it must end in a backslash.
    gameFolder_ = platform::EnginePath(folder_.Path()) + "\\";
    g_sysSave.SetFolder(gameFolder_);
    g_saveThumbnails.SetGameFolder(gameFolder_);
    for (int32_t slot = 0; slot < MOSysSave::kSlotCount; ++slot) g_sysSave.ClearSlot(slot);
    SettingsRecord& settings = g_sysConfig.Record();
    // The value -1 stands for no last slot, so no badge is due until a test sets one.
    settings.SetLastSaveSlot(-1);
    settings.SetLastAutoSaveSlot(-1);
    settings.SetAutoSaveRing(0);
    // Clicks that save or delete act at once; only the overwriting test turns the questions on.
    settings.SetConfirmations(false);
    g_sysSave.ResetGame();
  }
  void TearDown() override {
    g_saveThumbnails.Release();
    g_saveThumbnails.SetGameFolder("");
    g_sysSave.SetFolder("");
    // The pending slot is global as well, and -1 leaves no load waiting for the next test.
    g_sysMain.SetPendingLoadSlot(-1);
    StageFixture::TearDown();
  }
  // The screen entered from a state, built by its first frame.
  S* Enter(int32_t screen, int32_t from) {
    g_sysMain.SetState(from);
    // The state changes within this call, but the buttons are not there until the first frame has
    // built them. Input sent before that frame would find no screen to act on.
    g_sysMain.RequestStateChange(screen, from, true);
    EXPECT_EQ(g_sysMain.GetState(), screen);
    auto* stage = static_cast<S*>(g_sysMain.GetStage(screen));
    Frame();
    EXPECT_EQ(stage->CurrentMode(), S::kModeActive);
    return stage;
  }
  // Slots saved as a game would have saved them.
  static void SaveSlots(const std::vector<int32_t>& slots) {
    for (int32_t slot : slots) {
      // The status text belongs to the live record that SaveSlot stores, so it must be set before
      // the save; afterwards it tells the slots apart.
      g_sysSave.Live().SetStatusText("slot " + std::to_string(slot));
      ASSERT_TRUE(g_sysSave.SaveSlot(slot));
    }
  }
  void Input(S* stage, const std::vector<int32_t>& codes) {
    for (int32_t code : codes) {
      stage->OnInput(code);
      g_inputControl.ClearCode();
    }
  }
  // The cursor on a button's top-left corner (plus a little), seen by the stage.
  void Hover(S* stage, int32_t x, int32_t y) {
    // Two different positions guarantee a real movement even when the cursor already rests on the
    // target, as when a test hovers over the same row twice.
    MoveCursor(x + 6, y + 6);
    stage->OnMouseMove();
    MoveCursor(x + 5, y + 5);
    stage->OnMouseMove();
  }
  // Rows start at y 70 and lie 58 pixels apart, so row 3 is at 244. The x of 200 is on the row
  // itself, clear of its delete button near 120.
  void HoverRow(S* stage, int32_t row) { Hover(stage, 200, 70 + 58 * row); }
  // Frames until the thumbnail layer is in use (its picture is decoded on the screen's worker),
  // at most two seconds; whether it came.
  bool FramesUntilThumbnail() {
    // The sleep gives the worker real time to decode. A layer still up from an earlier hover would
    // end the loop at once, so run a Frame after moving the cursor and before calling this.
    for (int i = 0; i < 400 && !InUse(kThumbnailLayer); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return InUse(kThumbnailLayer);
  }
  // This looks at the slot in memory; whether the file agrees is checked by reading it into a
  // second MOSysSave.
  static bool Used(int32_t slot) { return g_sysSave.SlotBytes(slot)[LiveRecord::kInUse] == 1; }
  static float LayerY(int32_t id) { return g_layerControl.GetLayer(id)->y; }

  std::string gameFolder_;
};

// A slot number splits into page and row by ten: 57 is page 5, row 7, and its badge sits at 102 +
// 58 * 7 = 508.
TEST_F(SlotScreens, EnteringAfterSlot57ShowsPage5WithTheBadgeOnRow7) {
  SaveSlots({57, 50});
  g_sysConfig.Record().SetLastSaveSlot(57);
  S* save = Enter(kStateSave, kStatePlay);
  EXPECT_EQ(S::CurrentPage(), 5);
  EXPECT_EQ(g_userInterface.GetButtonState(S::kFirstTab + 5), kLookPressed) << "the tab of the page is down";
  EXPECT_EQ(g_userInterface.GetButtonState(S::kFirstTab + 4), kLookNormal);
  ASSERT_TRUE(InUse(kBadgeLayer));
  EXPECT_EQ(LayerY(kBadgeLayer), 102 + 58 * 7);
  // Two used rows show 14 date digits each, every row its three-digit number.
  int32_t digits = 0;
  while (InUse(kFirstDigitLayer + digits)) ++digits;
  // Slots 50 and 57 are the two used rows of this page, giving 28 date digits and 30 number
  // digits, 58 layers in all.
  EXPECT_EQ(digits, 2 * 14 + 10 * 3);
  EXPECT_EQ(save->PageCount(), 10);
  // A button state of -1 means that no button with this id exists, which differs from one that is
  // merely in its normal look.
  EXPECT_EQ(g_userInterface.GetButtonState(S::kFirstTab + 10), -1) << "no page of automatic saves here";
}

TEST_F(SlotScreens, SavingIntoAnEmptySlotShowsTheBannerThenSavesTwoFramesLater) {
  S* save = Enter(kStateSave, kStatePlay);
  HoverRow(save, 3);
  ASSERT_EQ(save->Hovered(), S::kFirstRow + 3);
  Input(save, {kInputLeftClick});
  // The click only puts up the banner and starts a two-step wait: the first frame passes with the
  // slot still empty, and the second writes it.
  EXPECT_EQ(save->CurrentMode(), S::kModeSaveFirstFrame);
  EXPECT_TRUE(InUse(kBannerLayer));
  EXPECT_FALSE(Used(3));
  Frame();
  EXPECT_FALSE(Used(3));
  Frame();
  EXPECT_TRUE(Used(3));
  EXPECT_EQ(save->CurrentMode(), S::kModeActive);
  EXPECT_EQ(g_sysConfig.Record().LastSaveSlot(), 3);
  EXPECT_TRUE(platform::FileExists(gameFolder_ + "cg\\pSaveThumb003.png"));
  EXPECT_EQ(LayerY(kBadgeLayer), 102 + 58 * 3);
  // The file holds it: a fresh read brings it back.
  MOSysSave reread;
  reread.SetFolder(gameFolder_);
  ASSERT_TRUE(reread.LoadSaveData());
  EXPECT_EQ(reread.SlotBytes(3)[LiveRecord::kInUse], 1);
}

TEST_F(SlotScreens, OverwritingAsksWithQuestion6WhenConfirmationsAreOn) {
  SaveSlots({4});
  g_sysConfig.Record().SetConfirmations(true);
  S* save = Enter(kStateSave, kStatePlay);
  HoverRow(save, 4);
  Input(save, {kInputLeftClick});
  EXPECT_EQ(save->CurrentMode(), S::kModeOverwriteDialog);
  ASSERT_TRUE(g_systemMessageBox.IsOpen());
  EXPECT_EQ(g_systemMessageBox.Message(), S::kOverwriteQuestion);
  Input(save, {kInputRightClick});
  EXPECT_EQ(save->CurrentMode(), S::kModeActive) << "no";
  EXPECT_FALSE(g_systemMessageBox.IsOpen());

  // The live record must differ from what slot 4 already holds, or the test could not tell an
  // overwritten slot from an untouched one.
  g_sysSave.Live().SetStatusText("newer");
  HoverRow(save, 4);
  // The click opens the question, Left moves to Yes and Enter accepts it.
  Input(save, {kInputLeftClick, VK_LEFT, VK_RETURN});
  // After a yes the wait begins at its second step, so a single frame completes the save, where an
  // empty slot needs two.
  EXPECT_EQ(save->CurrentMode(), S::kModeSaveSecondFrame) << "yes";
  Frame();
  LiveRecord slot;
  // The slot is raw bytes; copying them into a record gives access to its status text.
  std::copy_n(g_sysSave.SlotBytes(4), LiveRecord::kSize, slot.Bytes().data());
  EXPECT_EQ(slot.StatusText(), "newer");
  EXPECT_EQ(g_sysConfig.Record().LastSaveSlot(), 4);
}

TEST_F(SlotScreens, ASaveThatCannotBeWrittenChangesNeitherSlotNorBadge) {
  SaveSlots({1});
  g_sysConfig.Record().SetLastSaveSlot(1);
  S* save = Enter(kStateSave, kStatePlay);
  // Only the save file's folder is made to fail. The thumbnails still have a valid one, so the
  // missing picture below shows that none is written after a failed save, not that it could not
  // be.
  g_sysSave.SetFolder(gameFolder_ + "missing\\");
  HoverRow(save, 2);
  Input(save, {kInputLeftClick});
  Frames(2);
  EXPECT_FALSE(Used(2));
  EXPECT_EQ(g_sysConfig.Record().LastSaveSlot(), 1);
  EXPECT_EQ(LayerY(kBadgeLayer), 102 + 58 * 1);
  EXPECT_FALSE(platform::FileExists(gameFolder_ + "cg\\pSaveThumb002.png"));
  EXPECT_EQ(save->CurrentMode(), S::kModeActive);
}

// The save screen has pages 0 to 9 and the load screen 0 to 10, so one step up from page 0 lands
// on 9 or on 10.
TEST_F(SlotScreens, TheWheelWrapsRoundThePagesTheLoadScreenHasOneMore) {
  struct Case {
    int32_t screen, from, start;
    std::vector<int32_t> wheel;
    int32_t page;
  };
  const Case cases[] = {
      {kStateSave, kStatePlay, 0, {kInputWheelUp}, 9},
      {kStateSave, kStatePlay, 9, {kInputWheelDown}, 0},
      {kStateSave, kStatePlay, 3, {kInputWheelDown, kInputWheelDown}, 5},
      {kStateLoad, kStateTitle, 0, {kInputWheelUp}, 10},
      {kStateLoad, kStateTitle, 9, {kInputWheelDown}, 10},
      {kStateLoad, kStateTitle, 10, {kInputWheelDown}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen) + " from page " + std::to_string(c.start));
    // The first slot of the page opens that page: start 9 gives slot 90, and start 10 gives slot
    // 100, the first automatic save.
    g_sysConfig.Record().SetLastSaveSlot(c.start * 10);
    S* stage = Enter(c.screen, c.from);
    Input(stage, c.wheel);
    EXPECT_EQ(S::CurrentPage(), c.page);
    EXPECT_EQ(g_userInterface.GetButtonState(S::kFirstTab + c.page), kLookPressed);
    EXPECT_EQ(g_userInterface.GetButtonState(S::kFirstTab + c.start), c.page == c.start ? kLookPressed : kLookNormal);
    // The stage object outlives the loop pass, so it is put back to its entering mode and the next
    // Enter builds the screen anew.
    stage->Request(kMenuModeEnter);
  }
}

TEST_F(SlotScreens, DeletingTheBadgedSlotTakesTheBadgeAlong) {
  SaveSlots({11, 12});
  g_sysConfig.Record().SetLastSaveSlot(12);
  S* save = Enter(kStateSave, kStatePlay);
  ASSERT_TRUE(InUse(kBadgeLayer));
  // Slot 12 is row 2 of page 1, so its delete button is at 102 + 58 * 2 = 218. The cursor stays
  // there, and the second click below meets the same button with the slot now empty.
  Hover(save, 120, 102 + 58 * 2);
  ASSERT_EQ(save->Hovered(), S::kFirstDelete + 2);
  Input(save, {kInputLeftClick});
  EXPECT_FALSE(Used(12));
  EXPECT_TRUE(Used(11));
  EXPECT_EQ(g_sysConfig.Record().LastSaveSlot(), -1);
  EXPECT_FALSE(InUse(kBadgeLayer));
  MOSysSave reread;
  reread.SetFolder(gameFolder_);
  ASSERT_TRUE(reread.LoadSaveData());
  EXPECT_EQ(reread.SlotBytes(12)[LiveRecord::kInUse], 0) << "the file was written";
  // An empty slot's delete button does nothing.
  Input(save, {kInputLeftClick});
  EXPECT_EQ(save->CurrentMode(), S::kModeActive);
}

TEST_F(SlotScreens, DeleteAllClearsWhatTheScreensPagesShow) {
  struct Case {
    int32_t screen, from;
    bool autoSlotsCleared;
  };
  for (const Case& c : {Case{kStateSave, kStatePlay, false}, Case{kStateLoad, kStatePlay, true}}) {
    SCOPED_TRACE("screen " + std::to_string(c.screen));
    // The slots are the edges of the ranges: 0 and 99 for the ordinary pages, 100 and 109 for the
    // automatic page, and 110 just past it.
    SaveSlots({0, 99, 100, 109, 110});
    SettingsRecord& settings = g_sysConfig.Record();
    settings.SetLastSaveSlot(99);
    settings.SetLastAutoSaveSlot(109);
    settings.SetAutoSaveRing(5);
    S* stage = Enter(c.screen, c.from);
    Hover(stage, 939, 5);
    Input(stage, {kInputLeftClick});
    EXPECT_FALSE(Used(0));
    EXPECT_FALSE(Used(99));
    EXPECT_EQ(Used(100), !c.autoSlotsCleared);
    EXPECT_EQ(Used(109), !c.autoSlotsCleared);
    EXPECT_TRUE(Used(110)) << "no page shows it";
    EXPECT_EQ(settings.LastSaveSlot(), -1);
    // The record of automatic saves goes only together with their slots. The save screen leaves
    // 109 and ring position 5 alone, while the load screen resets them to -1 and 0.
    EXPECT_EQ(settings.LastAutoSaveSlot(), c.autoSlotsCleared ? -1 : 109);
    EXPECT_EQ(settings.AutoSaveRing(), c.autoSlotsCleared ? 0 : 5);
    stage->Request(kMenuModeEnter);
  }
}

// The targets depend on which buttons the screen has. Left from a row goes to the last tab, number
// 9 on the save screen and 10 on the load screen; entered from the title, Back has no neighbour
// and keeps the focus on Left and Right.
TEST_F(SlotScreens, ArrowsFollowTheFocusTable) {
  struct Case {
    int32_t screen, from, focus, key, target;
  };
  const int32_t tab0 = S::kFirstTab, row0 = S::kFirstRow, row9 = S::kFirstRow + 9;
  const Case cases[] = {
      {kStateSave, kStatePlay, tab0, VK_LEFT, row0},
      {kStateSave, kStatePlay, tab0 + 4, VK_LEFT, tab0 + 3},
      {kStateSave, kStatePlay, tab0 + 9, VK_RIGHT, row0},
      {kStateSave, kStatePlay, tab0 + 5, VK_UP, S::kDeleteAll},
      {kStateSave, kStatePlay, tab0 + 5, VK_DOWN, S::kBack},
      {kStateSave, kStatePlay, row0, VK_LEFT, tab0 + 9},
      {kStateSave, kStatePlay, row0 + 3, VK_RIGHT, tab0},
      {kStateSave, kStatePlay, row0, VK_UP, S::kDeleteAll},
      {kStateSave, kStatePlay, row0 + 3, VK_UP, row0 + 2},
      {kStateSave, kStatePlay, row9, VK_DOWN, S::kBack},
      {kStateSave, kStatePlay, S::kDeleteAll, VK_LEFT, tab0},
      {kStateSave, kStatePlay, S::kDeleteAll, VK_UP, S::kOtherScreen},
      {kStateSave, kStatePlay, S::kDeleteAll, VK_DOWN, row0},
      {kStateSave, kStatePlay, S::kOtherScreen, VK_LEFT, S::kTitle},
      {kStateSave, kStatePlay, S::kBack, VK_RIGHT, S::kTitle},
      {kStateSave, kStatePlay, S::kTitle, VK_DOWN, S::kDeleteAll},
      {kStateSave, kStatePlay, S::kTitle, VK_UP, row9},
      {kStateSave, kStatePlay, -1, VK_DOWN, tab0},
      {kStateSave, kStatePlay, -1, VK_UP, S::kBack},
      {kStateLoad, kStatePlay, tab0 + 10, VK_RIGHT, row0},
      {kStateLoad, kStatePlay, row0 + 1, VK_LEFT, tab0 + 10},
      {kStateLoad, kStatePlay, S::kDeleteAll, VK_LEFT, S::kDeleteAll},
      {kStateLoad, kStatePlay, S::kTitle, VK_DOWN, tab0},
      {kStateLoad, kStateTitle, S::kDeleteAll, VK_UP, S::kBack},
      {kStateLoad, kStateTitle, S::kBack, VK_LEFT, S::kBack},
      {kStateLoad, kStateTitle, S::kBack, VK_RIGHT, S::kBack},
  };
  int32_t entered = -1;
  S* stage = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen) + " focus " + std::to_string(c.focus) + " key " +
                 std::to_string(c.key));
    // The screen is entered again only when the pair of screen and origin changes, so rows with
    // the same pair should stay together. The start value -1 matches no pair and forces the first
    // entry.
    if (entered != c.screen * 100 + c.from) {
      if (stage != nullptr) stage->Request(kMenuModeEnter);
      stage = Enter(c.screen, c.from);
      entered = c.screen * 100 + c.from;
    }
    // The focus is reached by the mouse.
    if (c.focus == -1) {
      Hover(stage, 1260, 300);  // nothing there
      ASSERT_EQ(stage->Focused(), -1);
    } else {
      const ButtonEntry* button = nullptr;
      // The button's position is looked up by id in the live entries, so the table needs no
      // coordinates, and a focus id the screen lacks fails the check below.
      for (int32_t i = 0; i < g_userInterface.Count(); ++i)
        if (g_userInterface.Entry(i).inUse && g_userInterface.Entry(i).id == c.focus) button = &g_userInterface.Entry(i);
      ASSERT_NE(button, nullptr);
      Hover(stage, static_cast<int32_t>(button->x), static_cast<int32_t>(button->y));
      ASSERT_EQ(stage->Focused(), c.focus);
    }
    Input(stage, {c.key});
    EXPECT_EQ(stage->Focused(), c.target);
    // A key moves the hover along with the focus, so Enter or a click afterwards acts on the
    // button the key chose.
    EXPECT_EQ(stage->Hovered(), c.target);
  }
}

TEST_F(SlotScreens, FromTheTitleTheLoadScreenOffersNeitherTheSaveScreenNorTheTitle) {
  Enter(kStateLoad, kStateTitle);
  EXPECT_EQ(g_userInterface.GetButtonState(S::kOtherScreen), -1);
  EXPECT_EQ(g_userInterface.GetButtonState(S::kTitle), -1);
  EXPECT_NE(g_userInterface.GetButtonState(S::kBack), -1);
  g_sysMain.GetStage(kStateLoad)->Request(kMenuModeEnter);
  Enter(kStateLoad, kStatePlay);
  EXPECT_NE(g_userInterface.GetButtonState(S::kOtherScreen), -1);
  EXPECT_NE(g_userInterface.GetButtonState(S::kTitle), -1);
}

TEST_F(SlotScreens, TheHoveredSlotShowsItsPictureOrTheDefaultOne) {
  SaveSlots({20, 21});
  // Slot 20 gets a picture file, 21 is used but has none, and 22 stays empty. These are rows 0 to
  // 2 of page 2 and cover the three outcomes.
  ASSERT_TRUE(g_saveThumbnails.Write(20));
  g_sysConfig.Record().SetLastSaveSlot(20);
  S* load = Enter(kStateLoad, kStatePlay);
  HoverRow(load, 0);
  Frame();
  ASSERT_TRUE(FramesUntilThumbnail());
  const LayerInfo* layer = g_layerControl.GetLayer(kThumbnailLayer);
  EXPECT_EQ((std::vector<uint32_t>{layer->width, layer->height, layer->srcWidth, layer->srcHeight}),
            (std::vector<uint32_t>{864, 486, 864, 486}));
  EXPECT_EQ(layer->texture->Width(), 864);
  HoverRow(load, 1);
  Frame();
  ASSERT_TRUE(FramesUntilThumbnail());
  EXPECT_EQ(g_layerControl.GetLayer(kThumbnailLayer)->srcWidth, 32u) << "no picture: the default, whole";
  HoverRow(load, 2);
  Frame();
  EXPECT_FALSE(InUse(kThumbnailLayer)) << "an empty slot shows none";
  // This spot lies below the ten slot rows, so the cursor is on no slot and no thumbnail may
  // remain.
  Hover(load, 61, 670);
  Frame();
  EXPECT_FALSE(InUse(kThumbnailLayer));
}

TEST_F(SlotScreens, ARefusedSlotKeepsTheLoadScreenAndLoadsNothing) {
  // No script runs: no saved position is a record of it, so every slot is refused.
  SaveSlots({30});
  g_sysConfig.Record().SetLastSaveSlot(30);
  S* load = Enter(kStateLoad, kStateTitle);
  HoverRow(load, 0);
  Input(load, {kInputLeftClick});
  EXPECT_EQ(g_sysMain.GetPendingLoadSlot(), -1);
  EXPECT_EQ(load->CurrentMode(), S::kModeActive);
  EXPECT_FALSE(g_sysMain.IsStateChangePending());
}

TEST_F(SlotScreens, TheAutomaticSavesHaveThePageAfterTheTenth) {
  SaveSlots({100, 101, 102});
  g_sysConfig.Record().SetLastAutoSaveSlot(102);
  S* load = Enter(kStateLoad, kStateTitle);
  // With no last ordinary save the load screen starts at page 0, and one step up wraps to page 10.
  Input(load, {kInputWheelUp});
  ASSERT_EQ(S::CurrentPage(), 10);
  ASSERT_TRUE(InUse(kBadgeLayer));
  // On this page the badge follows the last automatic save: slot 102 is row 2, at 102 + 58 * 2 =
  // 218.
  EXPECT_EQ(LayerY(kBadgeLayer), 102 + 58 * 2);
  HoverRow(load, 1);
  Frame();
  EXPECT_TRUE(FramesUntilThumbnail());
}

}  // namespace
