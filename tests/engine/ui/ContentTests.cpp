/*
 * Loads UI templates from JSON and checks the widgets they produce, as well as the errors for bad
 * values. Each test writes its files into a scratch folder that the fixture has made the assets
 * root, then loads them by name and inspects the instance or the caught error. Files must be
 * written before they are loaded, and the root goes back to the default before the folder is
 * deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace Engine;
using Corvane::Testing::UiTest;

namespace {

// UI templates written to a scratch assets folder.
class UiContentTest : public UiTest {
 protected:
  // The test name is part of the path, so differently named tests do not share a folder. As a
  // member it is set before the constructor body uses it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("corvane-ui-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  UiContentTest() {
    std::filesystem::create_directories(dir);
    Assets::SetRootDirectory(dir);
  }
  ~UiContentTest() override {
    // Comes before the removal, so the assets root never points at a deleted folder.
    Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before a load reads it.
  void Write(const std::string& name, const std::string& json) { std::ofstream(dir / (name + ".json")) << json; }
};

TEST_F(UiContentTest, AScreenTemplateLoadsWithItsLayoutAndWidgets) {
  Write("Screen", R"({
    "$type": "Template",
    "name": "Screen",
    "components": [
      {"type": "Canvas", "fields": {"sortOrder": 3}},
      {"type": "CanvasFit", "fields": {"scaleMode": "ScaleWithScreen", "widthHeightBlend": 1}}
    ],
    "children": [{
      "name": "Bar",
      "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeOffset": [0, 200]}},
        {"type": "Image", "fields": {"sprite": {"path": "UI/Bar", "size": [64, 16]}, "type": "Filled",
                                     "fillMethod": "Horizontal", "fillAmount": 0.6, "color": "#FF0000"}}
      ],
      "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "<color=red>AREA</color> 1/10", "fontSize": 40,
                                                                      "alignment": "MiddleCenter"}}]},
        {"name": "Start", "components": [{"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]}
      ]
    }]
  })");
  // Half the design size in both directions, which gives the scale of 0.5 expected below.
  Screen::Set(540, 960, 220);
  SceneNode* screen = Assets::Load<Template>("Screen")->Instantiate();
  auto* canvasOfScreen = screen->GetComponent<Canvas>();
  EXPECT_EQ(canvasOfScreen->SortOrder(), 3);
  EXPECT_FLOAT_EQ(canvasOfScreen->ScaleFactor(), 0.5f);

  SceneNode* bar = screen->Find("Bar");
  Rect barRect = bar->GetComponent<UiRect>()->CanvasRect();
  // The bar hangs from the top edge with its pivot at its own top: 1920 - 200 = 1720. Its width
  // comes from the anchors alone, so it spans all 1080 units.
  EXPECT_NEAR(barRect.y, 1720.0f, 1e-3f);
  EXPECT_NEAR(barRect.width, 1080.0f, 1e-3f);
  auto* image = bar->GetComponent<Image>();
  EXPECT_EQ(image->Sprite(), Sprite("UI/Bar", {64, 16}));
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.6f);
  EXPECT_EQ(image->Color(), Rgba::Red());

  auto* label = screen->Find("Bar/Label")->GetComponent<Text>();
  // The colour tags are markup and are left out of the plain text.
  EXPECT_EQ(label->PlainText(), "AREA 1/10");
  EXPECT_EQ(label->FontSize(), 40);
  EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(screen->Find("Bar/Start")->GetComponent<Button>()->Interactable());
}

TEST_F(UiContentTest, BadWidgetValuesAreContentErrors) {
  // The index in each path is 0 because the template built below has a single component. For the
  // unknown "tint" key the path leads into the sprite object, down to the key itself.
  const struct {
    const char* component;
    const char* fields;
    const char* jsonPath;  // where the error points
  } cases[] = {
      {"Text", R"({"fontSize": 0})", "/components/0/fields/fontSize"},
      {"CanvasFit", R"({"scaleFactor": -1})", "/components/0/fields/scaleFactor"},
      {"Image", R"({"fillMethod": "Diagonal"})", "/components/0/fields/fillMethod"},
      {"Image", R"({"sprite": {"path": "UI/X", "tint": 1}})", "/components/0/fields/sprite/tint"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // Gives each case a file of its own, Bad0 to Bad3.
    std::string name = "Bad" + std::to_string(i++);
    Write(name, std::string(R"({"$type": "Template", "name": "W", "components": [{"type": ")") + c.component +
                    R"(", "fields": )" + c.fields + "}]}");
    try {
      Assets::Load<Template>(name);
      // Does not leave the test, so the remaining cases still run when one loads by mistake.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.JsonPath(), c.jsonPath) << e.what();
    }
  }
  // Clamped values are fixed up rather than refused.
  Write("Clamped", R"({"$type": "Template", "name": "W", "components": [{"type": "Image", "fields": {"fillAmount": 4}}]})");
  // A fill of 4 must load without an error and come out as 1, the top of its range.
  SceneNode* node = Assets::Load<Template>("Clamped")->Instantiate();
  EXPECT_EQ(node->GetComponent<Image>()->FillAmount(), 1.0f);
}

}  // namespace
