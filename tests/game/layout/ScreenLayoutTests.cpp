// The interface on real phone screens: the shipped game scene, run headless on each phone's size,
// density and safe area, is taken through every screen and popup state the way the game gets
// there (Meta, the screens' own Setup, the skill offer), and each state is measured in screen
// pixels:
//   - every button is at least 9 mm tall at the phone's density, so a thumb can hit it;
//   - every button and every label lies inside the safe area (so inside the screen too);
//   - no two buttons of one screen or popup overlap, so a tap never lands on the wrong one;
//   - every label is at least 12 sp (1.9 mm) high, readable at arm's length.
// A full-screen shade that closes its popup is a button by design: it is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/model/Player.h"
#include "game/ui/BasePopup.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/AnalyticsConsentPopup.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/menu/SettingPopup.h"
#include "game/ui/popups/PausePopup.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/TutorialScreen.h"
#include "game/utils/Prefs.h"

namespace {

using Corvane::Core::Meta;
using Corvane::Model::Player;
using Corvane::UI::Common::ScreenController;

constexpr float FRAME = 1.0f / 120.0f;
constexpr float MM_PER_INCH = 25.4f;
constexpr float MIN_BUTTON_MM = 9.0f;
// 12 sp: 12 / 160 of an inch.
constexpr float MIN_TEXT_MM = 12.0f / 160.0f * MM_PER_INCH;
// Rectangles are laid out in floats: half a pixel either way is not a fault.
constexpr float SLACK_PX = 0.5f;

struct Phone {
  const char* name;
  int width, height;
  float dpi;
  float insetTop, insetBottom;  // pixels a notch and a gesture bar keep out of the safe area
};

const Phone PHONES[] = {
    {"Small720x1280at320", 720, 1280, 320.0f, 0, 0},
    {"Reference1080x1920at420", 1080, 1920, 420.0f, 0, 0},
    {"Notched1080x2400at400", 1080, 2400, 400.0f, 100, 40},
    {"Large1440x3200at515", 1440, 3200, 515.0f, 0, 0},
};

void PrintTo(const Phone& phone, std::ostream* out) { *out << phone.name; }

struct PixelRect {
  float x0, y0, x1, y1;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  bool Inside(const PixelRect& outer) const {
    return x0 >= outer.x0 - SLACK_PX && y0 >= outer.y0 - SLACK_PX && x1 <= outer.x1 + SLACK_PX &&
           y1 <= outer.y1 + SLACK_PX;
  }
  bool Overlaps(const PixelRect& other) const {
    return std::min(x1, other.x1) - std::max(x0, other.x0) > SLACK_PX &&
           std::min(y1, other.y1) - std::max(y0, other.y0) > SLACK_PX;
  }
};

std::string Describe(const PixelRect& r) {
  std::ostringstream out;
  out << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
  return out.str();
}

// The bounds on the screen of a rectangle of an overlay canvas (its world space is pixels).
PixelRect OnScreen(const Engine::UiRect& rect) {
  const auto corners = rect.WorldCorners();
  PixelRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Engine::Vec3& c : corners) {
    r.x0 = std::min(r.x0, c.x);
    r.y0 = std::min(r.y0, c.y);
    r.x1 = std::max(r.x1, c.x);
    r.y1 = std::max(r.y1, c.y);
  }
  return r;
}

// Screen pixels per unit of the rectangle's own space, along its height (node scales and the
// canvas's scale included, rotations not).
float PixelsPerUnit(const Engine::UiRect& rect) {
  const auto corners = rect.WorldCorners();
  const float units = rect.Rect().Size().y;
  const float dx = corners[1].x - corners[0].x, dy = corners[1].y - corners[0].y;
  return units > 0.0f ? std::sqrt(dx * dx + dy * dy) / units : 0.0f;
}

std::string PathOf(const Engine::SceneNode* node) {
  std::string path = node->Name();
  for (const Engine::SceneNode* p = node->Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

class ScreenLayoutTest : public ::testing::TestWithParam<Phone> {
 protected:
  ScreenLayoutTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store_)) {
    Engine::DataDirectory::Init(dir_.Path());
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
    Engine::PhysicsLayers::LoadDefault();
    const Phone& phone = GetParam();
    Engine::Screen::Set(phone.width, phone.height, phone.dpi);
    Engine::Screen::SetSafeArea({0.0f, phone.insetBottom, static_cast<float>(phone.width),
                                 static_cast<float>(phone.height) - phone.insetTop - phone.insetBottom});
  }
  ~ScreenLayoutTest() override {
    if (world_) Engine::Time::SetTimeScale(1.0f);
    world_.reset();
    Engine::Screen::Reset();
    Engine::PrefsStore::SetGlobal(previousStore_);
    Engine::DataDirectory::Reset();
  }

  // The shipped scene with a player past the tutorial, two levels won.
  void StartGame() {
    Player veteran;
    veteran.IsTutorialComplete = true;
    veteran.CompletedLevels = 2;
    veteran.SessionCount = 5;
    store_.SetString(Corvane::Utils::Prefs::PlayerDataKey, veteran.ToJson());
    world_ = std::make_unique<Engine::World>();
    world_->AddSystem<Engine::UiSystem>(*world_);
    Engine::Assets::Load<Engine::Template>("Scenes/Game")->InstantiateIn(*world_);
    meta_ = world_->Roots().front()->Find("Meta")->GetComponent<Meta>();
    ASSERT_NE(meta_, nullptr);
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(FRAME);
  }
  void Until(const std::function<bool()>& done, float limitSeconds, const char* what) {
    for (int i = 0; i < static_cast<int>(limitSeconds / FRAME) && !done(); ++i) Frames(1);
    ASSERT_TRUE(done()) << "never reached: " << what;
  }

  ScreenController& Screens() const { return *ScreenController::Instance(); }
  template <class T>
  T* Current() const {
    return dynamic_cast<T*>(Screens().CurrentScreen());
  }

  void PlayLevel(bool tutorialDone) {
    meta_->Player().IsTutorialComplete = tutorialDone;
    meta_->Player().Save();
    meta_->StartGame(1);
    Until([&] { return Current<Corvane::UI::GameScreen>() != nullptr; }, 3.0f, "game screen");
    Frames(10);
  }
  void EndLevel(bool win, float progressBefore) {
    meta_->Player().SetWeaponProgress(progressBefore);
    meta_->Player().Save();
    PlayLevel(true);
    meta_->FinishGame(win, 1);
    Until([&] { return Current<Corvane::UI::FinalScreen>() != nullptr; }, 10.0f, "final screen");
    Frames(10);
  }
  void BackToMenu() {
    meta_->GoToMenu();
    Until([&] { return Current<Corvane::UI::MenuScreen>() != nullptr; }, 3.0f, "menu");
    Frames(2);
  }
  // Waits for the popup's opening animation to end.
  template <class T>
  T* OpenedPopup() {
    T* found = nullptr;
    Until(
        [&] {
          for (const auto& popup : Screens().CurrentPopups())
            if (auto* p = dynamic_cast<T*>(popup.Get()); p != nullptr && p->IsShowed()) found = p;
          return found != nullptr;
        },
        3.0f, "popup");
    Frames(120);
    return found;
  }

  // Measures every button and label shown under `view` (a screen or a popup).
  // `pressable`: the state offers at least one button (the tutorial overlay offers none).
  void CheckView(const Engine::SceneNode* view, const std::string& state, bool pressable = true) {
    SCOPED_TRACE(state);
    ASSERT_NE(view, nullptr);
    const Phone& phone = GetParam();
    const Engine::SafeArea sa = Engine::Screen::GetSafeArea();
    const PixelRect screen{0, 0, static_cast<float>(phone.width), static_cast<float>(phone.height)};
    const PixelRect safe{sa.x, sa.y, sa.x + sa.width, sa.y + sa.height};

    std::vector<std::pair<const Engine::Button*, PixelRect>> buttons;
    for (const Engine::Button* button : view->GetComponentsInChildren<Engine::Button>()) {
      if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
      const auto* rect = button->Node()->GetComponent<Engine::UiRect>();
      ASSERT_NE(rect, nullptr) << PathOf(button->Node());
      const PixelRect r = OnScreen(*rect);
      if (screen.Inside(r) && r.Width() >= screen.Width() - SLACK_PX && r.Height() >= screen.Height() - SLACK_PX)
        continue;  // a closing shade
      const float mm = r.Height() / phone.dpi * MM_PER_INCH;
      EXPECT_GE(mm, MIN_BUTTON_MM) << PathOf(button->Node()) << " is " << r.Height() << " px tall";
      EXPECT_TRUE(r.Inside(safe)) << PathOf(button->Node()) << " at " << Describe(r) << " leaves the safe area "
                                  << Describe(safe);
      for (const auto& [other, otherRect] : buttons)
        EXPECT_FALSE(r.Overlaps(otherRect)) << PathOf(button->Node()) << " " << Describe(r) << " overlaps "
                                            << PathOf(other->Node()) << " " << Describe(otherRect);
      buttons.emplace_back(button, r);
    }
    EXPECT_EQ(!buttons.empty(), pressable) << buttons.size() << " buttons";

    for (const Engine::Text* text : view->GetComponentsInChildren<Engine::Text>()) {
      if (!text->IsActiveAndEnabled() || text->GetText().empty()) continue;
      const auto* rect = text->Node()->GetComponent<Engine::UiRect>();
      ASSERT_NE(rect, nullptr) << PathOf(text->Node());
      const PixelRect r = OnScreen(*rect);
      EXPECT_TRUE(r.Inside(safe)) << PathOf(text->Node()) << " '" << text->GetText() << "' at " << Describe(r)
                                  << " leaves the safe area " << Describe(safe);
      const float mm = static_cast<float>(text->FontSize()) * PixelsPerUnit(*rect) / phone.dpi * MM_PER_INCH;
      EXPECT_GE(mm, MIN_TEXT_MM) << PathOf(text->Node()) << " '" << text->GetText() << "'";
    }
  }
  void CheckScreen(const std::string& state, bool pressable = true) {
    CheckView(Screens().CurrentScreen()->Node(), state, pressable);
  }

  Meta* meta_ = nullptr;

 private:
  Corvane::Testing::TempDir dir_;
  Engine::PrefsStore store_{dir_.Path()};
  Engine::PrefsStore* previousStore_;
  Corvane::AnalyticsSystems::RecordingAnalytics analytics_;
  // The level runs are only a way to the screens: what they log is not what is measured here.
  Engine::CapturingLogSink log_;
  std::unique_ptr<Engine::World> world_;
};

TEST_P(ScreenLayoutTest, EveryStateFitsThePhone) {
  using namespace Corvane::UI;
  StartGame();
  if (HasFatalFailure()) return;

  auto* menu = Current<MenuScreen>();
  ASSERT_NE(menu, nullptr);
  // The analytics question over the menu on the first launch.
  auto* consent = OpenedPopup<Popups::AnalyticsConsentPopup>();
  ASSERT_NE(consent, nullptr);
  CheckView(consent->Node(), "analytics question");
  consent->NoButton()->OnClick.Raise();
  Frames(120);
  CheckScreen("menu, main tab");

  auto* mainTab = dynamic_cast<Components::MainMenuTab*>(menu->CurrentTab());
  ASSERT_NE(mainTab, nullptr);
  mainTab->SettingButton()->OnClick.Raise();
  auto* settings = OpenedPopup<Popups::SettingPopup>();
  ASSERT_NE(settings, nullptr);
  CheckView(settings->Node(), "settings popup");
  settings->Close();
  Frames(120);

  menu->OpenWeaponTab(false);
  Frames(2);
  CheckScreen("menu, weapon tab");

  PlayLevel(false);
  CheckScreen("game screen, tutorial", false);
  BackToMenu();
  PlayLevel(true);
  CheckScreen("game screen");

  // The pause button's popup.
  auto* gameScreen = Current<GameScreen>();
  gameScreen->PauseButton()->OnClick.Raise();
  auto* paused = OpenedPopup<Popups::PausePopup>();
  ASSERT_NE(paused, nullptr);
  CheckView(paused->Node(), "paused popup");
  paused->ResumeButton()->OnClick.Raise();
  Frames(120);
  ASSERT_FALSE(gameScreen->IsPaused());

  // The offer between chapters, opened as the level run opens it.
  Corvane::Core::Game& game = *meta_->Game();
  auto* offer = Screens().ShowPopup<Popups::SelectSkillPopup>();
  offer->Setup(*game.SkillFactory());
  offer = OpenedPopup<Popups::SelectSkillPopup>();
  ASSERT_NE(offer, nullptr);
  CheckView(offer->Node(), "skill offer");
  BackToMenu();

  // The win's moment: the HUD under the LEVEL CLEARED banner, no button to press.
  PlayLevel(true);
  meta_->FinishGame(true, 1);
  Frames(10);
  ASSERT_NE(Current<GameScreen>(), nullptr);
  CheckScreen("game screen, level cleared", false);
  Until([&] { return Current<FinalScreen>() != nullptr; }, 10.0f, "final screen after the win");
  BackToMenu();

  EndLevel(false, 10.0f);
  ASSERT_TRUE(Current<FinalScreen>()->RetryButton()->Node()->ActiveSelf());
  CheckScreen("final screen, lost, with retry");
  BackToMenu();
  EndLevel(true, 10.0f);
  CheckScreen("final screen, won");
  BackToMenu();
  EndLevel(true, 95.0f);
  auto* final = Current<FinalScreen>();
  ASSERT_TRUE(final->ClaimingWeaponPlate()->IsActiveInTree());
  CheckScreen("final screen, weapon to claim");

  // Claiming opens the weapon tab with the new weapon's card marked.
  final->ClaimButton()->OnClick.Raise();
  Until([&] { return Current<MenuScreen>() != nullptr; }, 3.0f, "weapon tab after the claim");
  Frames(2);
  CheckScreen("menu, weapon tab, new weapon");

  // The stand-alone tutorial page, once its PLAY button has come up.
  auto* tutorial = Screens().ShowScreen<TutorialScreen>();
  tutorial->Setup(meta_, [] {});
  Frames(static_cast<int>(tutorial->PlayButtonDelay() / FRAME) + 10);
  CheckScreen("tutorial page");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutTest, ::testing::ValuesIn(PHONES),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name); });

}  // namespace
