#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/ButtonFinder.h"
#include "game/bot/Steering.h"
#include "game/config/CharacterConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/BottomBar.h"
#include "game/ui/menu/AnalyticsConsentPopup.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/TutorialScreen.h"
#include "game/ui/weapontab/WeaponPanel.h"
#include "game/ui/weapontab/WeaponTab.h"

namespace Corvane::Bot {

namespace {

constexpr int FINGER = 0;

float FlatDistance(const Engine::Vec3& a, const Engine::Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// The enemy to line up with: the nearest, with those behind the character counted farther (the
// crossbows shoot forward). The first of equals wins, so the choice is stable.
std::optional<Engine::Vec3> PickTarget(const Engine::Vec3& self, const std::vector<Engine::Vec3>& enemies) {
  std::optional<Engine::Vec3> best;
  float bestScore = 0.0f;
  for (const Engine::Vec3& e : enemies) {
    float score = FlatDistance(self, e);
    if (e.z < self.z) score *= 3.0f;
    if (!best || score < bestScore) {
      best = e;
      bestScore = score;
    }
  }
  return best;
}

bool Shown(const Engine::Component* c) { return c != nullptr && c->Node()->IsActiveInTree(); }

// The sideways offset, from the character, of the crossbow whose line of fire is nearer to `x`;
// 0 when the character holds none.
float MuzzleOffsetTowards(const Gameplay::Characters::Character& character, float x) {
  const float self = character.Position().x;
  std::optional<float> best;
  for (Engine::SceneNode* hand : {character.LeftHandRoot(), character.RightHandRoot()}) {
    const auto* crossbow = hand != nullptr ? hand->GetComponentInChildren<Gameplay::Shooting::CrossbowView>() : nullptr;
    const Engine::SceneNode* muzzle = crossbow != nullptr ? crossbow->LaunchTransform() : nullptr;
    if (muzzle == nullptr) continue;
    const float offset = muzzle->Position().x - self;
    if (!best || std::fabs(self + offset - x) < std::fabs(self + *best - x)) best = offset;
  }
  return best.value_or(0.0f);
}

}  // namespace

AutoplayBot& AutoplayBot::Install(Engine::World& world, int levels) {
  Engine::ScriptedInput& input = Engine::ScriptedInput::Install(world);
  return *world.AddSystem<AutoplayBot>(world, input, levels);
}

AutoplayBot::AutoplayBot(Engine::World& world, Engine::ScriptedInput& input, int levels)
    : world_(world), input_(input), levels_(levels), finger_(input, FINGER) {}

bool AutoplayBot::StepUntilFinished(int maxFrames) {
  for (int i = 0; i < maxFrames && !finished_; ++i) world_.Step(FRAME_SECONDS);
  return finished_;
}

int AutoplayBot::LevelsToPlay() const {
  if (levels_ > 0) return levels_;
  const Core::Meta* meta = meta_.Get();
  return meta != nullptr ? meta->Config().Levels().Count() : 0;
}

Core::Meta* AutoplayBot::FindMeta() {
  if (Core::Meta* meta = meta_.Get()) return meta;
  for (Engine::SceneNode* root : world_.Roots()) {
    if (auto* meta = root->GetComponentInChildren<Core::Meta>()) {
      meta_ = meta;
      return meta;
    }
  }
  return nullptr;
}

void AutoplayBot::OnFrameEnd() {
  ++frames_;
  if (finished_) return;
  Core::Meta* meta = FindMeta();
  // Before the controller's first frame there is no record and no level run yet.
  if (meta == nullptr || meta->Game() == nullptr) return;

  WatchLevel(*meta);
  if (inLevel_)
    PlayLevel(*meta, *meta->Game());
  else if (!meta->IsFinishing())
    WalkMenus();
  else if (!AnswerSkillOffer(*meta->Game()))
    // Should a skill offer still be open while the level winds down, it is answered: its paused
    // clock would hold the final screen back.
    finger_.Lift();
}

void AutoplayBot::WatchLevel(Core::Meta& meta) {
  Core::Game& game = *meta.Game();
  // Read before the end is noticed: the character stays in the scene while the level winds down,
  // so the frame that ends the level still shows the health it ended with.
  if (inLevel_) {
    if (Gameplay::Characters::Character* character = game.Character()) {
      const Gameplay::Entities::HealthComponent* health = character->HealthComponent();
      if (health != nullptr && health->InitialValue() > 0.0f)
        healthSeen_ = std::clamp(health->Value() / health->InitialValue(), 0.0f, 1.0f);
    }
  }
  if (!inLevel_ && game.IsLaunched() && !meta.IsFinishing()) {
    inLevel_ = true;
    levelNumber_ = game.LevelNumber();
    completedAtStart_ = meta.Player().CompletedLevels;
    levelStartFrame_ = frames_;
    healthSeen_ = 0.0f;
    scanner_.Clear();
    velocity_ = Engine::Vec3::Zero();
  } else if (inLevel_ && (meta.IsFinishing() || !game.IsLaunched())) {
    inLevel_ = false;
    finger_.Lift();
    // A win is what the record counts; a level left from its menu button also lands here, as
    // a level not won.
    const bool won = meta.Player().CompletedLevels > completedAtStart_;
    const LevelOutcome outcome{levelNumber_, won, frames_ - levelStartFrame_, healthSeen_};
    outcomes_.push_back(outcome);
    Engine::Log::Info("Autoplay: level " + std::to_string(outcome.levelNumber) + (outcome.won ? " won" : " lost") +
                      " in " + std::to_string(outcome.frames) + " frames, " +
                      std::to_string(static_cast<int>(std::lround(outcome.healthLeft * 100.0f))) + "% health left");
    LevelFinished.Raise(outcome);
  }
}

void AutoplayBot::PlayLevel(Core::Meta& meta, Core::Game& game) {
  if (AnswerSkillOffer(game)) return;
  Steer(meta, game);
}

bool AutoplayBot::AnswerSkillOffer(Core::Game& game) {
  // A skill offer pauses the level: lift the steering finger and pick the first offered skill.
  UI::Popups::SelectSkillPopup* popup = game.SelectSkillPopup();
  if (!Shown(popup)) return false;
  if (finger_.IsDown()) {
    finger_.Lift();
    return true;
  }
  for (const auto& ref : popup->SkillButtonViews()) {
    const UI::Components::SkillButtonView* view = ref.Get();
    if (!Shown(view) || view->OfferedSkill() == Gameplay::Skills::SkillType{}) continue;
    if (Tap(view->GetButton())) break;
  }
  return true;
}

void AutoplayBot::Steer(Core::Meta& meta, Core::Game& game) {
  Gameplay::Characters::Character* character = game.Character();
  Gameplay::ActiveGameZone* zone = game.ActiveGameZone();
  Engine::Camera* camera = meta.MainCamera();
  // Between chapters the character walks by itself: nothing to steer.
  if (character == nullptr || zone == nullptr || camera == nullptr || !character->IsActive() ||
      character->Config() == nullptr) {
    finger_.Lift();
    return;
  }
  const float dt = world_.GetTime().deltaTime;
  scanner_.Scan(world_, *character, game.ChaptersFlow(), dt);

  SteeringInput in;
  in.position = character->Position();
  in.bounds = zone->CharacterBounds();
  in.speed = character->Config()->MovementSpeed();
  in.threats = scanner_.Threats();
  in.target = PickTarget(in.position, scanner_.Enemies());
  if (!in.target) in.target = PickTarget(in.position, scanner_.WaitingEnemies());
  // The bolts leave from the crossbows, half a unit to each side of the body: a slim enemy
  // standing right between the two lines is missed by both. Line up the nearer crossbow instead.
  if (in.target) in.target->x -= MuzzleOffsetTowards(*character, in.target->x);
  in.previousVelocity = velocity_;
  velocity_ = Steering::Choose(in);

  // The character still owes the movement it could not make yet; ask only for the difference.
  const Engine::Vec3 owed = character->DeltaPosition();
  const Engine::Vec3 move = dt > 0.0f ? velocity_ * dt - Engine::Vec3{owed.x, 0.0f, owed.z} : Engine::Vec3::Zero();
  finger_.Drag(*camera, move, in.position.y, [this](Engine::Vec2 p) { return IsOverControl(p); });
}

void AutoplayBot::WalkMenus() {
  // A steering finger still down is lifted first; a tap starts from a free finger.
  if (finger_.IsDown()) {
    finger_.Lift();
    return;
  }
  if (!CanTap()) return;
  const UI::Common::ScreenController* screens = UI::Common::ScreenController::Instance();
  if (screens == nullptr) return;
  UI::Common::BaseScreen* screen = screens->CurrentScreen();

  // The analytics question over the menu: a bot shares nothing.
  for (const auto& ref : screens->CurrentPopups()) {
    auto* consent = dynamic_cast<UI::Popups::AnalyticsConsentPopup*>(ref.Get());
    if (consent != nullptr && consent->IsShowed()) {
      Tap(consent->NoButton());
      return;
    }
  }
  if (auto* finalScreen = dynamic_cast<UI::FinalScreen*>(screen)) {
    if (Tap(finalScreen->ClaimButton())) {
      equipPending_ = true;
      return;
    }
    Tap(finalScreen->ContinueButton());
    return;
  }
  if (auto* tutorial = dynamic_cast<UI::TutorialScreen*>(screen)) {
    Tap(tutorial->PlayButton());
    return;
  }
  auto* menu = dynamic_cast<UI::MenuScreen*>(screen);
  if (menu == nullptr) return;
  if (auto* tab = dynamic_cast<UI::Components::WeaponTab*>(menu->CurrentTab())) {
    WalkWeaponTab(*tab);
    if (!equipPending_ && CanTap() && menu->GetBottomBar() != nullptr) Tap(menu->GetBottomBar()->MainMenuTabButton());
    return;
  }
  auto* mainTab = dynamic_cast<UI::Components::MainMenuTab*>(menu->CurrentTab());
  if (mainTab == nullptr) return;
  const int toPlay = LevelsToPlay();
  if (toPlay > 0 && static_cast<int>(outcomes_.size()) >= toPlay) {
    finished_ = true;
    Engine::Log::Info("Autoplay: " + std::to_string(outcomes_.size()) + " levels played");
    Finished.Raise();
    return;
  }
  Tap(mainTab->StartButton());
}

void AutoplayBot::WalkWeaponTab(UI::Components::WeaponTab& tab) {
  if (!equipPending_) return;
  if (tab.ActiveHand() == UI::Components::WeaponTab::Hand::None) {
    // Free the left hand; when the button cannot be reached, give up on equipping.
    if (!Tap(tab.LeftChangeButton())) equipPending_ = false;
    return;
  }
  const UI::Components::WeaponPanel* panel = tab.GetWeaponPanel();
  if (panel == nullptr) {
    equipPending_ = false;
    return;
  }
  // The claimed weapon's card carries the new-weapon mark; otherwise the last ready card.
  const UI::Buttons::WeaponButton* pick = nullptr;
  for (const auto& ref : panel->WeaponButtons()) {
    const UI::Buttons::WeaponButton* card = ref.Get();
    if (!Shown(card) || !card->IsReadyToClick()) continue;
    pick = card;
    if (Shown(card->NewWeaponState())) break;
  }
  if (pick == nullptr || Tap(pick->GetButton())) equipPending_ = false;
}

bool AutoplayBot::Tap(const Engine::Button* button) {
  if (!CanTap() || finger_.IsDown() || input_.IsDown(FINGER)) return false;
  const Engine::UiSystem* ui = Engine::UiSystem::Of(&world_);
  if (ui == nullptr) return false;
  const std::optional<Engine::Vec2> point = ButtonFinder::TapPoint(*ui, button);
  if (!point) return false;
  input_.Tap(*point, FINGER);
  nextTapFrame_ = frames_ + TAP_COOLDOWN_FRAMES;
  return true;
}

bool AutoplayBot::IsOverControl(Engine::Vec2 screenPoint) const {
  const Engine::UiSystem* ui = Engine::UiSystem::Of(&world_);
  return ui != nullptr && ButtonFinder::IsOverControl(*ui, screenPoint);
}

}  // namespace Corvane::Bot
