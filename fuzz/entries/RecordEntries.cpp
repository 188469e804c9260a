// The player's records: the preferences file the store opens at start-up, and the player record
// kept in it, read back, written again and played with.
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzWorkspace.h"
#include "game/chunks/IFlow.h"
#include "game/config/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/utils/Prefs.h"

namespace Corvane::Fuzzing {

namespace {

using Model::Player;
using Utils::Prefs;

// The store the game's code reaches through PrefsStore::Global() while it lives.
class GlobalStore {
 public:
  explicit GlobalStore(Engine::PrefsStore& store) : previous_(Engine::PrefsStore::SetGlobal(&store)) {}
  ~GlobalStore() { Engine::PrefsStore::SetGlobal(previous_); }
  GlobalStore(const GlobalStore&) = delete;
  GlobalStore& operator=(const GlobalStore&) = delete;

 private:
  Engine::PrefsStore* previous_;
};

// The first line a hook's exception left in the log, if any: the world goes on after one, the
// game does not get where it should.
std::optional<std::string> HookException(const Engine::CapturingLogSink& log) {
  for (const auto& entry : log.Entries())
    if (entry.level == Engine::LogLevel::Error && entry.message.starts_with("Exception in")) return entry.message;
  return std::nullopt;
}

void FailOnHookException(const Engine::CapturingLogSink& log, const std::string& when) {
  if (auto line = HookException(log)) throw FuzzFault(when + ": " + *line);
}

// The game played with the record in the global store, the way a player does after a launch:
// start-up to the menu, the level the menu offers, a win, the final screen after its delay.
// Steps of 1/30 s: the world clamps nothing at that size and a level's timers see the same
// game time in fewer frames.
void PlayWithStoredRecord(Engine::PrefsStore& store) {
  constexpr float FRAME = 1.0f / 30.0f;
  Engine::CapturingLogSink log;
  Engine::World world;
  world.AddSystem<Engine::UiSystem>(world);
  Engine::Assets::Load<Engine::Template>("Scenes/Game")->InstantiateIn(world);
  Engine::SceneNode* metaNode = world.Roots().empty() ? nullptr : world.Roots().front()->Find("Meta");
  Core::Meta* meta = metaNode != nullptr ? metaNode->GetComponent<Core::Meta>() : nullptr;
  if (meta == nullptr) throw FuzzFault("the game scene has no Meta");

  world.Step(FRAME);
  FailOnHookException(log, "the start-up failed with this record");
  auto* screens = UI::Common::ScreenController::Instance();
  auto* menu = screens != nullptr ? dynamic_cast<UI::MenuScreen*>(screens->CurrentScreen()) : nullptr;
  if (meta->Game() == nullptr || menu == nullptr) throw FuzzFault("the start-up did not reach the menu with this record");

  // What the menu's start button does; what it throws ends the game (nothing above the frame
  // loop catches).
  auto* tab = menu->Node()->GetComponentInChildren<UI::Components::MainMenuTab>(true);
  if (tab == nullptr) throw FuzzFault("the menu has no main tab");
  meta->StartGame(tab->CurrentLevelNumber());
  for (int i = 0; i < 30; ++i) world.Step(FRAME);
  FailOnHookException(log, "the level the menu offers failed with this record");
  Core::Game* game = meta->Game();
  if (!game->IsLaunched() || game->ChaptersFlow() == nullptr) throw FuzzFault("the level the menu offers did not start");

  meta->FinishGame(true, game->ChaptersFlow()->CurrentChunkNumber());
  // The delay is game time, and a won level plays its last moment in slow motion: allow the
  // frames that takes.
  const int frames = static_cast<int>(meta->Config().DeathScreenDelayMs() / 1000.0f / FRAME) * 8 + 60;
  for (int i = 0; i < frames && !dynamic_cast<UI::FinalScreen*>(screens->CurrentScreen()); ++i) {
    if (game->IsSkillOfferOpen()) Engine::Time::SetTimeScale(1.0f);
    world.Step(FRAME);
  }
  FailOnHookException(log, "the end of the level failed with this record");
  if (!dynamic_cast<UI::FinalScreen*>(screens->CurrentScreen()))
    throw FuzzFault("the final screen did not come after a won level");

  std::string stored = store.GetString(Prefs::PlayerDataKey);
  std::string problem;
  if (!Player::FromJson(stored, &problem))
    throw FuzzFault("the record the game saved does not read back (" + problem + "): " + stored);
}

}  // namespace

void ReadPrefsStore(std::string_view input) {
  FuzzWorkspace& workspace = FuzzWorkspace::Get();
  std::filesystem::path folder = workspace.FreshFolder("prefs");
  FuzzWorkspace::WriteFile(folder / Engine::PrefsStore::FILE_NAME, input);

  std::string record;
  {
    // What start-up does with the file: open it, read the player record (a damaged record is
    // kept aside), store the record it goes on with, save.
    Engine::PrefsStore store(folder);
    GlobalStore global(store);
    Player player = Prefs::LoadPlayer().value_or(Player{});
    Prefs::SavePlayer(player);
    store.SetString("fuzz.probe", "written");
    if (!store.Save()) throw FuzzFault("the store could not be saved in a writable folder");
    record = store.GetString(Prefs::PlayerDataKey);
  }

  // What the store wrote opens as it was, with nothing damaged.
  Engine::CapturingLogSink log;
  Engine::PrefsStore again(folder);
  if (log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error) > 0)
    throw FuzzFault("the saved store reads as damaged: " + log.Entries().front().message);
  if (again.GetString("fuzz.probe") != "written" || again.GetString(Prefs::PlayerDataKey) != record)
    throw FuzzFault("the saved store does not read back as it was saved");
}

void ReadPlayerRecord(std::string_view input) {
  FuzzWorkspace& workspace = FuzzWorkspace::Get();
  Engine::PrefsStore store(workspace.FreshFolder("record"));
  try {
    store.SetString(Prefs::PlayerDataKey, input);
  } catch (const Engine::ArgumentError&) {
    return;  // not UTF-8: no store ever holds it
  }
  GlobalStore global(store);

  std::optional<Player> read = Player::FromJson(input);
  if (!read) {
    // A damaged record is kept aside, and the game goes on with a new one.
    Engine::CapturingLogSink log;
    if (Prefs::LoadPlayer()) throw FuzzFault("the store answers a record that does not read");
    if (!input.empty() && store.HasKey(Prefs::PlayerDataKey))
      throw FuzzFault("a damaged record was left where the game reads it");
    return;
  }
  std::string written = read->ToJson();
  std::optional<Player> again = Player::FromJson(written);
  if (!again || !(*again == *read)) throw FuzzFault("the record is not written back as it was read: " + written);

  PlayWithStoredRecord(store);
}

}  // namespace Corvane::Fuzzing
