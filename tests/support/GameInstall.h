#pragma once
// One install of the game for tests that play it whole: an empty data folder and preferences
// store (a new player, unless a record is stored first, who has already answered the analytics
// question with no unless `askConsent`), a recording analytics back end, seeded
// randomness, a world with the UI system, and the real game scene loaded from assets/ once the
// caller has added what must come before it (the bot's input, for instance).
#include <memory>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/core/Meta.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/utils/Prefs.h"

namespace Corvane::Testing {

struct GameInstall {
  GameInstall(uint64_t seed, const std::optional<Model::Player>& stored, bool askConsent = false)
      : previousStore(Engine::PrefsStore::SetGlobal(&store)) {
    Engine::DataDirectory::Init(dir.Path());
    if (stored) store.SetString(Utils::Prefs::PlayerDataKey, stored->ToJson());
    if (!askConsent) store.SetString(AnalyticsSystems::AnalyticsConsent::PrefsKey, "no");
    Engine::Random::Global().Seed(seed);
    world = std::make_unique<Engine::World>();
    world->AddSystem<Engine::UiSystem>(*world);
  }
  ~GameInstall() {
    world->MakeCurrent();
    Engine::Time::SetTimeScale(1.0f);  // a skill offer may have stopped the clock
    world.reset();
    Engine::PrefsStore::SetGlobal(previousStore);
    Engine::DataDirectory::Reset();
  }
  GameInstall(const GameInstall&) = delete;
  GameInstall& operator=(const GameInstall&) = delete;

  void LoadScene() { Engine::Assets::Load<Engine::Template>("Scenes/Game")->InstantiateIn(*world); }

  Core::Meta* Meta() const {
    for (Engine::SceneNode* root : world->Roots())
      if (auto* meta = root->GetComponentInChildren<Core::Meta>()) return meta;
    return nullptr;
  }
  const UI::Common::BaseScreen* CurrentScreen() const {
    auto* screens = UI::Common::ScreenController::Instance();
    return screens != nullptr ? screens->CurrentScreen() : nullptr;
  }
  bool ShowsMainMenu() const {
    const auto* menu = dynamic_cast<const UI::MenuScreen*>(CurrentScreen());
    return menu != nullptr && dynamic_cast<const UI::Components::MainMenuTab*>(menu->CurrentTab()) != nullptr;
  }
  Model::Player Stored() const {
    return Model::Player::FromJson(store.GetString(Utils::Prefs::PlayerDataKey, "")).value_or(Model::Player{});
  }

  TempDir dir;
  Engine::PrefsStore store{dir.Path()};
  Engine::PrefsStore* previousStore;
  // Keeps the reported events in memory (and off the disk) while the install lives.
  AnalyticsSystems::RecordingAnalytics analytics;
  std::unique_ptr<Engine::World> world;
};

}  // namespace Corvane::Testing
