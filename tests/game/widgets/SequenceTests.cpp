// Tutorial flip-books: playing a folder of pictures and recording one headless (black pictures
// at the screen's size). Each test gets its own assets directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/BounceButtonClickAnimation.h"
#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ui/widgets/SequenceMaker.h"
#include "game/ui/widgets/SequencePlayer.h"
#include "support/TestWorld.h"

namespace Corvane::SequenceMaker {
namespace {

namespace fs = std::filesystem;

// Fixture that points the global asset root at a fresh temporary directory, so a test writes files
// with Touch() and the widgets find them by paths relative to that root. MakePlayer() stores the
// picture target that Shown() reads, so Shown() needs a player made first and follows the latest
// one.
class SequenceTest : public Testing::WorldTest {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and root can
    // only be taken from it after the call.
    std::string pattern = (fs::temp_directory_path() / "corvane-sequence-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    Engine::Assets::SetRootDirectory(root);
    Engine::Screen::Set(48, 32, 96.0f);
  }
  void TearDown() override {
    // The asset root and the screen size are global, so both are put back before the directory
    // goes; otherwise a later test would start with a deleted root.
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::Screen::Reset();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed removal cannot fail the test.
    fs::remove_all(root, ec);
  }
  void Touch(const std::string& relative) {
    // An ofstream creates the file but not its folders, so these must exist first. The content is
    // no real picture, which is enough where only sprite paths are compared.
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << "x";
  }
  // Nothing is stepped here, so the folder, rate and target are all set before the player's first
  // frame; callers step the world before they read Shown().
  SequencePlayer* MakePlayer(const std::string& folder, int fps) {
    Engine::SceneNode* node = world.CreateNode("Hint");
    image = node->AddComponent<Engine::Image>();
    auto* player = node->AddComponent<SequencePlayer>();
    player->SetTutorialFolderName(folder);
    player->SetFps(fps);
    player->SetTargetImage(image);
    return player;
  }
  std::string Shown() const { return image->Sprite().path; }

  fs::path root;
  Engine::Image* image = nullptr;
};

TEST_F(SequenceTest, TwelvePicturesAtTwelveFpsLoopOneTwelfthEach) {
  // Sprite paths are relative to the asset root and carry no extension, hence ".png" is added only
  // for the file. The zero keeps names in numeric order.
  auto name = [](int n) { return "Tutorial/Swipe/Frame" + std::string(n < 10 ? "0" : "") + std::to_string(n); };
  for (int i = 1; i <= 12; ++i) Touch(name(i) + ".png");
  Touch("Tutorial/Swipe/About.json");  // not a picture: no frame
  // A flip-book is interface: it plays the same with the level's time stopped.
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    world.MutableTime().timeScale = timeScale;
    Engine::SceneNode* player = MakePlayer("Tutorial/Swipe", 12)->Node();
    // 10 frames of 1/120 s per picture; sampling half-way through each picture's time.
    Frames(5);
    for (int shown = 0; shown < 30; ++shown) {
      // The 13th sample (shown = 12) gives 12 % 12 + 1 = 1, the wrap to the first picture; 30
      // samples cover two and a half loops.
      const int expected = shown % 12 + 1;
      EXPECT_EQ(Shown(), name(expected)) << "picture " << shown;
      Frames(10);
    }
    // The first pass's player goes before the next pass makes its own, which also replaces the
    // image pointer.
    world.DestroyNow(player);
  }
}

TEST_F(SequenceTest, SinglePictureKeepsBeingSet) {
  Touch("Tutorial/Tap/Only.png");
  MakePlayer("Tutorial/Tap", 4);
  Frames(1);
  EXPECT_EQ(Shown(), "Tutorial/Tap/Only");
  // A foreign sprite shows whether the player assigns its picture again after each wait, even when
  // there is no other picture to change to.
  image->SetSprite(Engine::Sprite("UI/Other"));
  Frames(30);  // one 1/4 s wait has passed
  EXPECT_EQ(Shown(), "Tutorial/Tap/Only");
}

TEST_F(SequenceTest, FolderWithoutPicturesRemovesThePlayer) {
  Touch("Tutorial/NotesOnly/Readme.txt");
  for (const std::string folder : {"Tutorial/Missing", "Tutorial/NotesOnly"}) {
    SCOPED_TRACE(folder);
    // The Ref turns false once its node is destroyed, which a raw pointer could not show. A
    // missing folder and one holding only a text file must end the same way.
    Engine::Ref<Engine::SceneNode> node = MakePlayer(folder, 12)->Node();
    Frames(1);
    EXPECT_FALSE(node) << "the player's node should be gone";
  }
}

TEST_F(SequenceTest, CaptureStoppedAfterTwoAndAHalfIntervalsReturnsTwoBlackPictures) {
  Engine::SceneNode* node = world.CreateNode("Recorder");
  auto* camera = node->AddComponent<Engine::Camera>();
  auto* maker = node->AddComponent<SequenceMaker>();
  EXPECT_THROW(maker->StopCapture(), Engine::InvalidOperationError);

  maker->StartCapture(0.1f, camera);
  EXPECT_EQ(maker->Textures().size(), 1u) << "the first picture is taken at once";
  Frames(30);  // 0.25 s: pictures at 0, 0.1 and 0.2 s
  // Three pictures have been taken by now, but the last one's interval is still running, so
  // stopping drops it and returns two.
  const std::vector<Engine::Picture> pictures = maker->StopCapture();
  ASSERT_EQ(pictures.size(), 2u);
  for (const Engine::Picture& p : pictures) {
    EXPECT_EQ(p.Width(), 48);
    EXPECT_EQ(p.Height(), 32);
    EXPECT_EQ(p.GetPixel(0, 0), Engine::Rgba(0, 0, 0, 1));
    EXPECT_EQ(p.GetPixel(47, 31), Engine::Rgba(0, 0, 0, 1));
  }
  // Stopped means stopped, and a new capture starts from an empty list.
  Frames(30);
  // The list stays readable after the stop, already without the dropped picture, and 30 more
  // frames add nothing to it.
  EXPECT_EQ(maker->Textures().size(), 2u);
  maker->StartCapture(0.1f, camera);
  EXPECT_EQ(maker->Textures().size(), 1u);
  Frames(5);
  // Five frames are about 0.04 s, less than one interval, so the only picture taken is dropped and
  // nothing is left.
  EXPECT_TRUE(maker->StopCapture().empty());
}

TEST_F(SequenceTest, FrameNamesSortInCaptureOrder) {
  struct Case {
    int index, count;
    const char* name;
  };
  // Numbers start at 1 and are padded to the digits of the count, with at least two: index 0 of 1
  // gives 01, but index 0 of 100 gives 001.
  for (const Case c : {Case{0, 1, "Frame01"}, Case{2, 12, "Frame03"}, Case{11, 12, "Frame12"}, Case{0, 100, "Frame001"},
                       Case{99, 100, "Frame100"}, Case{1233, 1500, "Frame1234"}})
    EXPECT_EQ(SequenceMaker::FrameName(c.index, c.count), c.name) << c.index << " of " << c.count;
}

// Recorded frames saved into the assets play back in the order they were taken: with twelve
// frames, unpadded numbers would put 10, 11 and 12 before 2.
TEST_F(SequenceTest, SavedCapturePlaysBackInCaptureOrder) {
  std::vector<Engine::Picture> pictures;
  for (int i = 0; i < 12; ++i) {
    Engine::Picture p(4, 2);
    // Red rises from 0 to 1 in steps of 1/11, so each file can be matched to the one picture it
    // came from.
    p.SetPixel(0, 0, Engine::Rgba(static_cast<float>(i) / 11.0f, 0, 0, 1));
    pictures.push_back(p);
  }
  // Saving below the asset root lets the player load the same files by folder name.
  const std::vector<fs::path> files = SequenceMaker::SaveSequence(pictures, root / "Tutorial" / "Recorded");
  ASSERT_EQ(files.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const Engine::Picture back = Engine::Picture::ReadPng(files[i]);
    EXPECT_EQ(back.GetPixel(0, 0), pictures[i].GetPixel(0, 0)) << files[i];
  }

  auto* player = MakePlayer("Tutorial/Recorded", 12);
  const std::vector<Engine::Sprite> sprites = player->GetSprites();
  ASSERT_EQ(sprites.size(), 12u);
  // The player's order is checked against the order of saving; root and extension are added back
  // because the sprite path has neither.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(root / (sprites[i].path + ".png"), files[i]);
}

// Both kinds of widget are placed in content; this is how a designer writes them.
TEST_F(SequenceTest, WidgetsBuildFromContent) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Load() reads it.
  std::ofstream(root / "Hint.json") << R"({
    "$type": "Template", "name": "Hint", "scale": [2, 2, 2],
    "components": [
      {"type": "Button"},
      {"type": "BounceButtonClickAnimation", "fields": {
        "animationCurve": [[0, 1], [0.2, 0.9]], "bounceCurve": [[0, 1], [0.1, 1.2], [0.3, 1]], "bouncePeriod": 2.5}},
      {"type": "Image"},
      {"type": "SequencePlayer", "fields": {"sourceFolder": "BuiltInAssets", "tutorialFolderName": "Tutorial/Tap", "fps": 8}},
      {"type": "SequenceMaker"}
    ]})";
  Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("Hint")->InstantiateIn(world);
  auto* bounce = node->GetComponent<UI::Buttons::BounceButtonClickAnimation>();
  ASSERT_NE(bounce, nullptr);
  EXPECT_EQ(bounce->GetButton(), node->GetComponent<Engine::Button>()) << "the node's own button by default";
  EXPECT_FLOAT_EQ(bounce->AnimationCurve().LastKey().time, 0.2f);
  EXPECT_FLOAT_EQ(bounce->AnimationCurve().LastKey().value, 0.9f);
  EXPECT_EQ(bounce->BounceCurve().Length(), 3);
  EXPECT_FLOAT_EQ(bounce->BouncePeriod(), 2.5f);
  // The rest scale must be the template's 2, so the node's scale has to be in place when the
  // widget records it.
  EXPECT_EQ(bounce->OriginalLocalScale(), Engine::Vec3(2, 2, 2));
  auto* player = node->GetComponent<SequencePlayer>();
  ASSERT_NE(player, nullptr);
  // Content writes the enum value by name, and it must arrive as the matching enumerator.
  EXPECT_EQ(player->SourceFolder(), GameAssetSourceFolder::BuiltInAssets);
  EXPECT_EQ(player->TutorialFolderName(), "Tutorial/Tap");
  EXPECT_EQ(player->Fps(), 8);
  EXPECT_NE(node->GetComponent<SequenceMaker>(), nullptr);
}

}  // namespace
}  // namespace Corvane::SequenceMaker
