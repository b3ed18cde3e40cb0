// Texture slots on a real device over pictures in a temporary game folder.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/GSecret.h"
#include "graphics/MOTextureControl.h"
#include "platform/files.h"
#include "platform_gfx/device_fixture.h"
#include "support/temp_dir.h"

namespace {

// A one-colour PNG of w x h as file bytes (colour 0xAARRGGBB).
std::string PngBytes(const testsupport::TempDir& dir, int w, int h, uint32_t argb) {
  std::vector<uint8_t> pixels;
  // Bytes go in from the lowest up, blue, green, red, alpha: 0xFF102030 becomes 30 20 10 FF.
  for (int i = 0; i < w * h; ++i)
    pixels.insert(pixels.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
  // The file is made in the folder's root, outside cg, so it is not itself a picture that can be
  // loaded, and each call overwrites the last.
  std::string path = dir.File("made.png");
  EXPECT_TRUE(platform::SavePicturePng(path, w, h, pixels.data(), w * 4));
  return testsupport::TempDir::Read(path);
}

// EncodedSize only sizes the buffer; Encrypt reports the length it really wrote, and the result is
// cut to that.
std::string Encipher(const std::string& plain) {
  GSecret cipher;
  std::vector<uint8_t> out(cipher.EncodedSize(static_cast<uint32_t>(plain.size())));
  uint32_t length = 0;
  cipher.Encrypt(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<uint32_t>(plain.size()), out.data(),
                 static_cast<uint32_t>(out.size()), &length);
  return std::string(out.begin(), out.begin() + length);
}

// Puts the top left texel together as 0xAARRGGBB. A failed lock returns 0, which differs from
// every colour the tests expect.
uint32_t FirstTexel(platform::Texture* texture) {
  platform::LockedRect locked;
  if (!texture->Lock(&locked)) return 0;
  const uint8_t* p = locked.bits;
  uint32_t argb = static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
  texture->Unlock();
  return argb;
}

// Each test gets its own MOTextureControl over the fixture's device and a temporary game folder,
// so slot numbers start from 0. Message boxes are caught by a hook and stored as "caption|text",
// which lets tests count them and check their wording.
class TextureSlots : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the device is relied on.
    if (IsSkipped() || HasFatalFailure()) return;
    control_ = std::make_unique<MOTextureControl>();
    control_->SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    control_->SetWindowTitle("Title");
    control_->SetMessageBoxHook([this](const std::string& text, const std::string& caption, uint32_t) {
      messages_.push_back(caption + "|" + text);
    });
  }
  void TearDown() override {
    // The control goes first, because its textures were made on the device that the base TearDown
    // takes down.
    control_.reset();
    DeviceTest::TearDown();
  }
  // Pictures are loaded by bare name; the cg folder and the extension are added by the lookup.
  void Picture(const std::string& file, const std::string& bytes) { folder_.Write("cg/" + file, bytes); }

  testsupport::TempDir folder_;
  std::unique_ptr<MOTextureControl> control_;
  std::vector<std::string> messages_;
};

TEST_F(TextureSlots, SameNameInOtherCaseSharesTheSlotUntilBothReleases) {
  Picture("Bg01.png", PngBytes(folder_, 4, 3, 0xFF102030));
  platform::Texture* a = control_->LoadPicture(device_.get(), "bg01", true, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width(), 4);
  EXPECT_EQ(a->Height(), 3);
  EXPECT_EQ(control_->LoadPicture(device_.get(), "BG01", true, nullptr), a);
  EXPECT_EQ(control_->Slot(0).refCount, 2);
  EXPECT_EQ(control_->Slot(0).name, "bg01");
  EXPECT_EQ(control_->TextureListLines(), std::vector<std::string>{"No.  0 : Count.  2 : bg01"});
  // Both loads returned the same pointer, so it is released twice: the first call lowers the count
  // to 1, the second empties the slot.
  control_->ReleaseTexture(a);
  EXPECT_EQ(control_->Slot(0).refCount, 1);
  control_->ReleaseTexture(a);
  EXPECT_EQ(control_->Slot(0).texture, nullptr);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(TextureSlots, EncipheredPictureWinsOverPngAndFiltersApplyOnLoad) {
  Picture("ev.png", PngBytes(folder_, 2, 2, 0xFFFF0000));
  // The two files differ in colour, red in the PNG and green here, so the texel shows which one
  // was read.
  Picture("ev.gax", Encipher(PngBytes(folder_, 2, 2, 0xFF00FF00)));
  EXPECT_TRUE(control_->PictureExists("ev"));
  platform::Texture* t = control_->LoadPicture(device_.get(), "ev", true, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(FirstTexel(t), 0xFF00FF00u);
  ColorFilterParam negative;
  negative.kind = 8;
  EXPECT_EQ(control_->LoadPicture(device_.get(), "EV", true, &negative), t);  // the shared texture is filtered
  // The filter inverts the colour and leaves alpha alone: 00FF00 becomes FF00FF. It works in
  // place, so whoever loaded the picture earlier sees the change too.
  EXPECT_EQ(FirstTexel(t), 0xFFFF00FFu);
}

TEST_F(TextureSlots, MissingDamagedAndHostilePicturesLoadAsMissing) {
  std::string good = PngBytes(folder_, 2, 2, 0xFF000000);
  // Half of a valid file: it is found under its name but cannot be decoded to the end.
  Picture("cut.png", good.substr(0, good.size() / 2));
  std::string badTag = Encipher(good);
  badTag[0] = 7;
  Picture("tag.gax", badTag);
  struct Case {
    std::string name;
    bool show;
  } cases[] = {{"nothing", true}, {"cut", true}, {"tag", true}, {"nothing", false}};
  for (const Case& c : cases) {
    messages_.clear();
    EXPECT_EQ(control_->LoadPicture(device_.get(), c.name, c.show, nullptr), nullptr) << c.name;
    // A failed load gives one message when asked to show it and none otherwise; the null result is
    // the same.
    ASSERT_EQ(messages_.size(), c.show ? 1u : 0u) << c.name;
    if (c.show) {
      EXPECT_NE(messages_[0].find("Title|"), std::string::npos);
      EXPECT_NE(messages_[0].find("\x81u" + c.name + "\x81v"), std::string::npos) << messages_[0];
    }
  }
  EXPECT_EQ(control_->LoadPicture(device_.get(), "", true, nullptr), nullptr);
  EXPECT_FALSE(control_->PictureExists("nothing"));
  // None of the failed loads may leave a slot taken.
  EXPECT_EQ(control_->Slot(0).texture, nullptr);
}

TEST_F(TextureSlots, RenderTexturesSurviveOrdinaryReleases) {
  platform::Texture* target = control_->CreateRenderTexture(device_.get(), 64, 64);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(control_->Slot(0).name, "RENDER_TEX");
  // An ordinary release does not touch a render texture, not even its count; only the forced
  // release empties the slot.
  control_->ReleaseTexture(target);
  EXPECT_EQ(control_->Slot(0).texture.get(), target);
  EXPECT_EQ(control_->Slot(0).refCount, 1);
  control_->ReleaseTextureForced(target);
  EXPECT_EQ(control_->Slot(0).texture, nullptr);
  // Releases do not move the next-free index: new textures go on from slot 1.
  platform::Texture* font = control_->CreateFontTexture(device_.get(), 8, 8, nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(control_->Slot(1).name, "FONT_TEX");
  platform::Texture* system = control_->CreateSystemTexture(device_.get(), 8, 8, nullptr);
  // The freed slot 0 is taken before the untouched slot 2.
  ASSERT_EQ(control_->Slot(0).texture.get(), system);
  EXPECT_FALSE(control_->Slot(0).hasName);
  EXPECT_EQ(system->GetPool(), platform::Pool::SystemMem);
}

TEST_F(TextureSlots, FullTableWarnsListsItsSlotsAndNeverDropsATextureInUse) {
  std::vector<platform::Texture*> made;
  for (int i = 0; i < MOTextureControl::kSlotCount; ++i)
    made.push_back(control_->CreateSystemTexture(device_.get(), 1, 1, ("s" + std::to_string(i)).c_str()));
  ASSERT_EQ(made.back(), control_->Slot(99).texture.get());
  // All hundred creations succeed; the single warning comes as the table fills up.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "SYSTEM|\x82\xb7\x82\xd7\x82\xc4\x82\xc9\x8b\xf3\x82\xab\x82\xcd\x82\xc8\x82\xa2");
  messages_.clear();
  // With no slot left the creation fails with null and writes the slot list to a file, rather than
  // pushing out a texture in use.
  EXPECT_EQ(control_->CreateFontTexture(device_.get(), 8, 8, nullptr), nullptr);
  EXPECT_EQ(messages_, std::vector<std::string>{"SYSTEM|LOC_OVER"});
  std::string list = testsupport::TempDir::Read(folder_.File("LOC_OVER_LIST.txt"));
  EXPECT_EQ(list.substr(0, 17), "Index:99\r\n0:s0\r\n1");
  EXPECT_NE(list.find("99:s99\r\n"), std::string::npos);
  for (int i = 0; i < MOTextureControl::kSlotCount; ++i)
    EXPECT_EQ(control_->Slot(i).texture.get(), made[static_cast<size_t>(i)]) << "slot " << i;
  // A slot freed later is found again even though the next-free index still points at a
  // taken slot.
  control_->ReleaseTexture(made[40]);
  platform::Texture* again = control_->CreateSystemTexture(device_.get(), 2, 2, nullptr);
  EXPECT_EQ(control_->Slot(40).texture.get(), again);
  EXPECT_EQ(control_->Slot(99).texture.get(), made[99]);
}

}  // namespace

// Pictures given back by their last user are kept aside: loading the name again takes the
// same texture, decoded and uploaded already, even when the file has gone since. Filtered
// pictures, pictures above the size limit and those of another game folder are not.
class KeptPictures : public TextureSlots {
 protected:
  // Loads and gives back the picture, then removes its file: a later load finds it kept or not
  // at all.
  platform::Texture* LoadAndGiveBack(const std::string& name, int w, int h, const ColorFilterParam* filter) {
    Picture(name + ".png", PngBytes(folder_, w, h, 0xFF336699));
    platform::Texture* texture = control_->LoadPicture(device_.get(), name, false, filter);
    EXPECT_NE(texture, nullptr) << name;
    control_->ReleaseTexture(texture);
    std::remove(folder_.File("cg/" + name + ".png").c_str());
    // The pointer is for comparing only: a picture that was not kept may already be destroyed.
    return texture;
  }
};

TEST_F(KeptPictures, OnlyUnfilteredPicturesWithinTheLimitAreKept) {
  ColorFilterParam negative;
  negative.kind = 8;
  struct Case {
    std::string name;
    int w, h;
    const ColorFilterParam* filter;
    // The first case, 1280 x 1024, is still kept; one more column is over the limit.
    bool kept;
  } cases[] = {{"sheet", 1280, 1024, nullptr, true}, {"filtered", 8, 8, &negative, false}, {"wide", 1281, 1024, nullptr, false}};
  for (const Case& c : cases) {
    platform::Texture* given = LoadAndGiveBack(c.name, c.w, c.h, c.filter);
    EXPECT_EQ(control_->Slot(0).texture, nullptr) << c.name;  // the slot is free all the same
    // The file is gone by now, so a picture that was not kept loads as null. The filtered one is
    // asked for without its filter, and its altered texture must not be handed out.
    platform::Texture* again = control_->LoadPicture(device_.get(), c.name, false, nullptr);
    EXPECT_EQ(again != nullptr, c.kept) << c.name;
    if (!c.kept) continue;
    EXPECT_EQ(again, given) << c.name;
    ASSERT_EQ(control_->TextureListLines().size(), 1u);
    EXPECT_NE(control_->TextureListLines()[0].find("Count.  1 : " + c.name), std::string::npos);
    EXPECT_EQ(FirstTexel(again), 0xFF336699u) << c.name;
    // Given back so that slot 0 is empty again for the next case, which checks it.
    control_->ReleaseTexture(again);
  }
}

TEST_F(KeptPictures, TheLeastRecentlyGivenBackLeaveFirstAndAnotherFolderKeepsNone) {
  // Eleven pictures of 4 MB each: the first leaves when the eleventh is given back.
  for (int i = 0; i < 11; ++i) LoadAndGiveBack("page" + std::to_string(i), 1024, 1024, nullptr);
  EXPECT_LE(control_->KeptPictureBytes(), MOTextureControl::kKeptPicturesBudget);
  EXPECT_EQ(control_->LoadPicture(device_.get(), "page0", false, nullptr), nullptr);
  platform::Texture* last = control_->LoadPicture(device_.get(), "page10", false, nullptr);
  ASSERT_NE(last, nullptr);
  // A kept picture in use again must be given back first, so that the folder change below finds it
  // among the kept ones.
  control_->ReleaseTexture(last);
  // Setting the folder drops the kept pictures even when the path is the same as before.
  control_->SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
  EXPECT_EQ(control_->KeptPictureBytes(), 0u);
  EXPECT_EQ(control_->LoadPicture(device_.get(), "page10", false, nullptr), nullptr);
}
