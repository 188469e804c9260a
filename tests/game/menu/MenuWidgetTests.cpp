#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneNode.h"
#include "game/ui/menu/ArrowColumn.h"
#include "game/ui/menu/ArrowGround.h"
#include "game/ui/menu/StartLevelButton.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

namespace {

using Corvane::UI::Components::ArrowColumn;
using Corvane::UI::Components::ArrowGround;

// The small widgets of tests/data/menu on the 1080 x 1920 screen. The arrow field of
// UI/ArrowGround.json is 1080 wide for 100-wide columns and lies on the screen's top edge, so
// its columns travel straight along +x.
class MenuWidgetTest : public Corvane::Testing::WorldTest {
 protected:
  void SetUp() override {
    Engine::Screen::Reset();
    previousRoot_ = Engine::Assets::RootDirectory();
    Engine::Assets::SetRootDirectory(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "menu");
    Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("UI/ArrowGround")->Instantiate();
    ground = node->GetComponent<ArrowGround>();
    ASSERT_NE(ground, nullptr);
  }
  void TearDown() override { Engine::Assets::SetRootDirectory(previousRoot_); }

  // The columns the field made, in order of creation.
  std::vector<ArrowColumn*> Columns() const {
    std::vector<ArrowColumn*> columns;
    Engine::SceneNode* node = ground->Node();
    for (int i = 0; i < node->ChildCount(); ++i)
      if (auto* column = node->GetChild(i)->GetComponent<ArrowColumn>()) columns.push_back(column);
    return columns;
  }

  ArrowGround* ground = nullptr;

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(MenuWidgetTest, FieldIsLaidOutAsTheWorkedExampleAndBuiltOnce) {
  // 1080 wide, 100-wide columns, gap 50: ceil(1080 / 150) = 8 columns, step 1080 / 8 + 50 = 185.
  ground->Setup(50, 2.0f);
  ASSERT_TRUE(ground->IsArrowsAdd());
  const std::vector<ArrowColumn*> columns = Columns();
  ASSERT_EQ(columns.size(), 8u);
  EXPECT_EQ(ground->LastArrowColumn(), columns.back());
  const float expectedX[] = {540, 355, 170, -15, -200, -385, -570, -755};
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(columns[i]->Node()->LocalPosition().x, expectedX[i]);
    EXPECT_FLOAT_EQ(columns[i]->FirstPosition().x, -940.0f);
    EXPECT_FLOAT_EQ(columns[i]->FinalPositionX(), 590.0f);
    EXPECT_EQ(columns[i]->ArrowSpeed(), 2.0f);
    EXPECT_EQ(columns[i]->CurrentPosition(), Engine::Vec3(1080, 1920, 0));
  }

  // Coming back to the menu sets the field up again, with whatever values: nothing changes.
  ground->Setup(0, 9.0f);
  EXPECT_EQ(Columns(), columns);
  EXPECT_FLOAT_EQ(columns[0]->Node()->LocalPosition().x, 540.0f);
  EXPECT_EQ(columns[0]->ArrowSpeed(), 2.0f);
}

TEST_F(MenuWidgetTest, AGapThatLeavesNoRoomForAColumnBuildsNothing) {
  // Column width 100: gaps of -100 and -150 leave no span, -99 a span of one unit (1080 columns).
  for (int gap : {-100, -150, -99}) {
    SCOPED_TRACE(gap);
    EXPECT_THROW(ground->Setup(gap, 1.0f), Engine::ArgumentError);
    EXPECT_FALSE(ground->IsArrowsAdd());
    EXPECT_TRUE(Columns().empty());
  }
  ground->Setup(50, 1.0f);  // a good setup afterwards still builds the field
  EXPECT_EQ(Columns().size(), 8u);
}

TEST_F(MenuWidgetTest, ColumnsMoveAFixedDistancePerFrameAndWrapAtTheBound) {
  ground->Setup(50, 10.0f);
  const std::vector<ArrowColumn*> columns = Columns();
  ASSERT_EQ(columns.size(), 8u);
  const float y = columns[0]->Node()->LocalPosition().y;

  // Per frame, not per second: frames of different lengths move the same 10 units.
  Frames(2, 1.0f / 30.0f);
  Frames(2, 1.0f / 240.0f);
  EXPECT_FLOAT_EQ(columns[0]->Node()->LocalPosition().x, 580.0f);
  EXPECT_FLOAT_EQ(columns[7]->Node()->LocalPosition().x, -715.0f);

  // The fifth frame brings the first column to 590, the bound: it restarts at the left end.
  Frames(1);
  EXPECT_EQ(columns[0]->Node()->LocalPosition(), Engine::Vec3(-940, y, 0));
  EXPECT_FLOAT_EQ(columns[1]->Node()->LocalPosition().x, 405.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(columns[0]->Node()->LocalPosition().x, -930.0f);
}

// The content level list's entries: the button runs the entry, the entry calls back with its
// level, and nothing happens before it is given a callback.
TEST_F(MenuWidgetTest, StartLevelButtonCallsBackWithItsLevelOnceSetUp) {
  Engine::SceneNode* node = Engine::Assets::Load<Engine::Template>("UI/LevelButton")->Instantiate();
  auto* entry = node->GetComponent<StartLevelButton>();
  auto* button = node->GetComponent<Engine::Button>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->LevelNumber(), 4);

  std::vector<int> started;
  button->OnClick.Raise();  // no callback yet
  entry->Setup(6, [&started](int level) { started.push_back(level); });
  button->OnClick.Raise();
  entry->OnButtonClicked();
  EXPECT_EQ(started, (std::vector<int>{6, 6}));

  // Gone, the entry leaves nothing behind on a button that outlives it.
  world.DestroyNow(static_cast<Engine::Component*>(entry));
  button->OnClick.Raise();
  EXPECT_EQ(started.size(), 2u);
}

}  // namespace
