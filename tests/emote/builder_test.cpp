// The builder: a description of three parts becomes a file that info lists and the player
// renders; the command line's exit codes and its errors with line numbers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "MotionDescription.h"
#include "MotionInfo.h"
#include "emote/EmoteDriver.h"
#include "emote/motion_samples.h"
#include "graphics/fake_device.h"
#include "platform/gfx.h"
#include "support/temp_dir.h"

namespace {

// A PNG of one colour.
void WritePng(const std::string& path, int w, int h, uint32_t argb) {
  // Converting to size_t first makes the whole product unsigned and wide, so a large size cannot
  // overflow int. Four bytes per pixel, stored blue, green, red, alpha: the low byte of 0xAARRGGBB
  // goes first.
  std::vector<uint8_t> pixels(size_t(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4)
    pixels[i] = uint8_t(argb), pixels[i + 1] = uint8_t(argb >> 8), pixels[i + 2] = uint8_t(argb >> 16),
    pixels[i + 3] = uint8_t(argb >> 24);
  // An ASSERT macro returns from the function it stands in, which is why the helper must return
  // void. The last argument is the length of a row in bytes.
  ASSERT_TRUE(platform::SavePicturePng(path, w, h, pixels.data(), w * 4));
}

// Describes the same character as ThreePartModel in motion_samples.h, so the same positions can be
// expected. The head's pivot 10,60 is the bottom centre of its 20 x 60 picture, and at=0,-20 puts
// it on the top edge of the 40 x 40 body. In a bind line each pair is input:output, so head_slant
// passes its value on as degrees.
const char kThreeParts[] =
    "# body, head on it, mouth on the head\n"
    "part body image=body.png\n"
    "part head image=head.png pivot=10,60 at=0,-20 parent=body\n"
    "part mouth image=mouth0.png,mouth1.png at=0,-20 parent=head\n"
    "\n"
    "variable head_slant\n"
    "variable face_talk 0\n"
    "variable blink_clock cycle=240\n"
    "bind head_slant head rotate -90:-90 90:90\n"
    "bind face_talk mouth frame 0:0 1:1\n";

// The four pictures lie beside the description under the bare names it uses. Their sizes matter:
// default pivots and the expected pixel positions follow from them.
class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePng(dir_.File("body.png"), 40, 40, testsupport::kBodyColour);
    WritePng(dir_.File("head.png"), 20, 60, testsupport::kHeadColour);
    WritePng(dir_.File("mouth0.png"), 10, 10, testsupport::kMouthClosed);
    WritePng(dir_.File("mouth1.png"), 10, 10, testsupport::kMouthOpen);
  }
  // Runs the tool with the arguments; its exit code, and its output in out.
  static int Run(const std::string& arguments, std::string* out) {
    // popen hands the line to a shell, which splits it at blanks, so paths in the arguments must
    // hold none. Standard error is joined to the pipe because the tests search the error texts in
    // out.
    std::string command = std::string(MIRAVELL_MOTION_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // No exit code is negative, so -1 cannot be mistaken for an answer of the tool.
    if (pipe == nullptr) return -1;
    char buffer[512];
    out->clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out->append(buffer, n);
    // The output is read to its end before this call, so the tool is not left blocked on a full
    // pipe. pclose gives a wait status, from which the exit code must still be taken.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testsupport::TempDir dir_;
};

TEST_F(Builder, ThreePartsBuildAFileThatInfoListsAndThePlayerRenders) {
  std::string description = dir_.Write("character.txt", kThreeParts);
  std::string out;
  ASSERT_EQ(Run("build " + description + " " + dir_.File("character.psb"), &out), 0) << out;
  EXPECT_EQ(out, "");
  ASSERT_EQ(Run("info " + dir_.File("character.psb"), &out), 0) << out;
  // Four frames come from one picture each for body and head and two for the mouth. The mouth
  // names no pivot and gets 5,5, the centre of its 10 x 10 picture.
  for (const char* listed : {"3 parts (4 frames)", "0 body: parent -", "1 head: parent body, pivot 10,60, at 0,-20",
                             "2 mouth: parent head, pivot 5,5", "head_slant (initial 0)", "rotate of head: -90:-90 90:90",
                             "frame of mouth: 0:0 1:1", "blink_clock (initial 0, cycle 240)"})
    EXPECT_NE(out.find(listed), std::string::npos) << "missing '" << listed << "' in\n" << out;

  std::string bytes = testsupport::TempDir::Read(dir_.File("character.psb"));
  // The device is declared before the driver and the player, so it is destroyed after both.
  testsupport::FakeDevice device;
  auto driver = emote::EmoteCreate({&device, 0, 0});
  emote::EmotePlayerPtr player(driver->LoadPlayer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_NE(player, nullptr);
  // A duration of 0 frames applies the value at once, so no Progress call is needed before
  // rendering.
  player->SetVariable("face_talk", 1, 0, 0);
  player->SetVariable("head_slant", 90, 0, 0);
  player->Render();
  // The head's top-left corner is (-10, -60) from its pivot. A clockwise quarter turn with y
  // pointing down maps (x, y) to (-y, x), giving (60, -10).
  ASSERT_EQ(device.drawn.size(), 3u);
  // The head turned about its bottom centre (640, 340): its top-left texel lies at (700, 330).
  EXPECT_NEAR(device.drawn[1].vertices[0].x, 699.5f, 1e-3);
  EXPECT_NEAR(device.drawn[1].vertices[0].y, 329.5f, 1e-3);
  // The open mouth's texels are the second mouth picture's colour.
  const platform::TLVertex& mouth = device.drawn[2].vertices[0];
  platform::Texture* atlas = device.drawn[2].texture;
  // Texture coordinates are fractions of the atlas size. Adding 0.5 before the cast rounds to the
  // nearest texel, where the cast alone could land one short.
  int u = int(mouth.u * float(atlas->Width()) + 0.5f), v = int(mouth.v * float(atlas->Height()) + 0.5f);
  platform::LockedRect locked;
  ASSERT_TRUE(atlas->Lock(&locked));
  // Five texels to the right is the middle of the 10 texel wide picture, away from its side edges.
  // Rows are stepped by the pitch, which may exceed the width times four.
  const uint8_t* p = locked.bits + v * locked.pitch + (u + 5) * 4;
  EXPECT_EQ(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], testsupport::kMouthOpen);
  atlas->Unlock();
}

TEST_F(Builder, PreviewDrawsTheFileWithItsVariables) {
  std::string description = dir_.Write("character.txt", kThreeParts);
  std::string out;
  ASSERT_EQ(Run("build " + description + " " + dir_.File("character.psb"), &out), 0) << out;
  ASSERT_EQ(Run("preview " + dir_.File("character.psb") + " " + dir_.File("still.png") + " face_talk=1 --frames 2",
                &out),
            0)
      << out;
  std::string png = testsupport::TempDir::Read(dir_.File("still.png"));
  platform::DecodedPicture still;
  ASSERT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 2048, &still));
  // The lambda below uses 1280 as the row length, so the width has to be certain first.
  ASSERT_EQ(still.width, 1280);
  auto at = [&](int x, int y) {
    const uint8_t* p = still.pixels.data() + (size_t(y) * 1280 + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(at(640, 360), testsupport::kBodyColour);
  // The mouth's centre is 20 above the head's pivot (640, 340), so it covers x 635-645 and y
  // 315-325. Without face_talk=1 the closed picture would show here.
  EXPECT_EQ(at(639, 319), testsupport::kMouthOpen);
  // A variable without a value, or --frames without a number, is misuse of the command line and
  // gives 2, although the motion file itself is good.
  EXPECT_EQ(Run("preview " + dir_.File("character.psb") + " " + dir_.File("x.png") + " face_talk", &out), 2);
  EXPECT_EQ(Run("preview " + dir_.File("character.psb") + " " + dir_.File("x.png") + " --frames", &out), 2);
}

TEST_F(Builder, DescriptionErrorsNameTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"part body image=body.png\npart head image=head.png parent=hat\n", "line 2: parent 'hat' is not a part named above"},
      {"\n\npart body image=missing.png\n", "line 3: cannot read"},
      {"part body image=body.png pivot=1\n", "line 1: pivot must be two numbers"},
      {"part body image=body.png\nvariable v\nbind v body spin 0:0\n", "line 3: unknown property 'spin'"},
      {"part body image=body.png\nvariable v\nbind v body rotate 1:0 0:0\n", "line 3: key inputs must rise"},
      {"part body image=body.png\nbind w body rotate 0:0\n", "line 2: variable 'w' is not named above"},
      {"part body image=body.png\nvariable v x\n", "line 2: initial value is not a number"},
      {"part body image=body.png\nvariable v cycle=-2\n", "line 2: a cycle cannot be negative"},
      {"wobble\n", "line 1: unknown statement 'wobble'"},
      {"part body image=description.txt\n", "line 1: "},
      {"# nothing\n", "names no part"},
  };
  for (const Case& c : cases) {
    // The name matters: one case gives description.txt as its own image, a file that exists and
    // can be read but is no picture.
    std::string description = dir_.Write("description.txt", c.text);
    std::string error;
    emote::MotionModel model;
    EXPECT_FALSE(motiontool::BuildMotionModel(description, &model, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "error '" << error << "' lacks '" << c.expected << "'";
  }
}

// Code 2 stands for a command line that cannot be understood, 1 for a proper command whose work
// failed, 0 for success or help.
TEST_F(Builder, CommandLineExitCodes) {
  std::string out;
  EXPECT_EQ(Run("--help", &out), 0);
  EXPECT_NE(out.find("miravell-motion build DESCRIPTION OUT.psb"), std::string::npos);
  EXPECT_EQ(Run("", &out), 2);
  EXPECT_EQ(Run("build only-one", &out), 2);
  EXPECT_EQ(Run("unpack x y", &out), 2);

  std::string description = dir_.Write("bad.txt", "part body image=body.png\nvariable\n");
  EXPECT_EQ(Run("build " + description + " " + dir_.File("bad.psb"), &out), 1);
  EXPECT_NE(out.find("bad.txt: line 2:"), std::string::npos) << out;
  // A failed build must leave no content under the output name.
  EXPECT_EQ(testsupport::TempDir::Read(dir_.File("bad.psb")), "");

  EXPECT_EQ(Run("info " + dir_.File("missing.psb"), &out), 1);
  // Five bytes end the file inside the version field, which starts at offset 4, so not even the
  // header is complete.
  std::string damaged = dir_.Write("damaged.psb", "MPSB\x01");
  EXPECT_EQ(Run("info " + damaged, &out), 1);
  EXPECT_NE(out.find("is not a readable motion file"), std::string::npos) << out;
}

}  // namespace
