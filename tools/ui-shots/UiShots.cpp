// corvane_ui_shots: photographs every state of the game's interface on a set of phone screens,
// so that the states a player rarely reaches (a claimable weapon, a skill offer, the tutorial)
// can be looked at side by side on each size.
//
// It runs the real game in its real window: the game scene, Meta and the screen controller, with
// a player record chosen for each state, and moves between states the way the game does —
// taps on the real buttons (found by the UI's own hit test), Meta::StartGame and FinishGame,
// enemies beaten until the chapter ends and the skill offer opens. Nothing is drawn by the tool.
//
//   xvfb-run -a -s "-screen 0 1600x3300x24" build/tools/corvane_ui_shots --out /tmp/ui-shots
//
// writes <out>/<phone>/<state>.png for every phone of the built-in list (or the one phone of
// --window-size / --dpi / --safe-area) and every state (or those of --states).
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/sdl/GameWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/bot/ButtonFinder.h"
#include "game/chunks/IFlow.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/model/Player.h"
#include "game/ui/BasePopup.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/BottomBar.h"
#include "game/ui/menu/MainMenuTab.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/menu/AnalyticsConsentPopup.h"
#include "game/ui/menu/SettingPopup.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/ui/popups/PausePopup.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/GameScreen.h"
#include "game/utils/Prefs.h"

namespace {

using Corvane::Core::Meta;
using Corvane::Model::Player;
using Corvane::UI::Common::ScreenController;

constexpr float FRAME = 1.0f / 120.0f;
constexpr int EXIT_BAD_COMMAND_LINE = 2;
constexpr int EXIT_GRAPHICS = 3;

struct Phone {
  std::string name;
  Corvane::App::Options screen;  // window size, density, safe area
};

Corvane::App::Options PhoneScreen(int width, int height, float dpi, int top = 0, int bottom = 0) {
  Corvane::App::Options o;
  o.windowSize = Corvane::App::WindowSize{width, height};
  o.dpi = dpi;
  o.safeArea = Corvane::App::SafeAreaInsets{top, bottom};
  return o;
}

// The phones the interface is checked on: a small old one, the size the art is drawn for, a
// tall one with a notch and a gesture bar, and a big high-density one.
std::vector<Phone> DefaultPhones() {
  return {
      {"720x1280", PhoneScreen(720, 1280, 320)},
      {"1080x1920", PhoneScreen(1080, 1920, 420)},
      {"1080x2400-notch", PhoneScreen(1080, 2400, 400, 100, 40)},
      {"1440x3200", PhoneScreen(1440, 3200, 515)},
  };
}

// A hit no enemy survives, as the bolts of a player who never misses.
struct FinishingBlow : Corvane::Gameplay::Entities::IDamager {
  float GetDamageValue() const override { return 1e9f; }
};

// One phone's run: the game in its window, driven from state to state.
class Session {
 public:
  Session(const Phone& phone, std::filesystem::path outDir) : phone_(phone), outDir_(std::move(outDir)) {}

  // False when the window could not be opened.
  bool Open(std::string& problem) {
    world_ = std::make_unique<Engine::World>();
    world_->MutableTime().targetFrameRate = Meta::TARGET_FRAME_RATE;
    // The tool's taps are the world's only input, as the bot's are.
    script_ = &Engine::ScriptedInput::Install(*world_);
    window_ = Engine::GameWindow::Open(*world_, Corvane::App::WindowSettingsFor(phone_.screen), problem);
    if (window_ == nullptr) return false;
    world_->AddSystem<Engine::UiSystem>(*world_);
    world_->AddSystem<Engine::DebugLineCollector>(*world_);
    Engine::Assets::Load<Engine::Template>("Scenes/Game")->InstantiateIn(*world_);
    Frames(2);
    meta_ = world_->Roots().front()->Find("Meta")->GetComponent<Meta>();
    if (meta_ == nullptr) throw std::runtime_error("the game scene has no Meta");
    return true;
  }

  void Close() {
    window_.reset();
    world_.reset();
  }

  // Steps the game with the window drawing, one target frame at a time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->PumpEvents();
      world_->Step(FRAME);
      if (i + 1 < n) window_->Present();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME) + 1); }
  // Steps until `done` or `limit` seconds; false when it never came.
  bool Until(const std::function<bool()>& done, float limit) {
    for (int frame = 0; frame < static_cast<int>(limit / FRAME); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  void Shoot(const std::string& state) {
    std::filesystem::path file = outDir_ / phone_.name / (state + ".png");
    std::filesystem::create_directories(file.parent_path());
    Frames(1);
    window_->ReadScreen().WritePng(file.string());
    window_->Present();
    std::printf("%s\n", file.string().c_str());
  }

  // Taps a button where a finger would; false when no point of it can be reached.
  bool Tap(const Engine::Button* button) {
    if (button == nullptr) return false;
    auto point = Corvane::Bot::ButtonFinder::TapPoint(*Engine::UiSystem::Of(world_.get()), button);
    if (!point) return false;
    script_->Tap(*point);
    Frames(3);
    return true;
  }

  Player& Record() { return meta_->Player(); }
  Meta& TheMeta() { return *meta_; }
  ScreenController& Screens() { return *ScreenController::Instance(); }
  template <class T>
  T* Current() {
    return dynamic_cast<T*>(Screens().CurrentScreen());
  }
  template <class T>
  T* OpenPopup() {
    for (const auto& popup : Screens().CurrentPopups())
      if (auto* p = dynamic_cast<T*>(popup.Get()); p != nullptr && p->IsShowed()) return p;
    return nullptr;
  }

 private:
  Phone phone_;
  std::filesystem::path outDir_;
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<Engine::GameWindow> window_;
  Engine::ScriptedInput* script_ = nullptr;
  Meta* meta_ = nullptr;
};

// A player past the tutorial, two levels won, the two starting weapons in hand.
void MakeVeteran(Player& p, float weaponProgress) {
  p.IsTutorialComplete = true;
  p.CompletedLevels = 2;
  p.SetWeaponProgress(weaponProgress);
  p.Save();
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("could not reach the state: " + what);
}

// Starts a level the way the menu's START does and waits for its screen.
void StartLevel(Session& s, bool tutorialDone) {
  s.Record().IsTutorialComplete = tutorialDone;
  s.Record().Save();
  s.TheMeta().StartGame(1);
  Require(s.Until([&] { return s.Current<Corvane::UI::GameScreen>() != nullptr; }, 3.0f), "game screen");
}

// Ends the running level with the given outcome and waits for the final screen to settle.
void FinishLevel(Session& s, bool win) {
  s.TheMeta().FinishGame(win, 1);
  Require(s.Until([&] { return s.Current<Corvane::UI::FinalScreen>() != nullptr; }, 10.0f), "final screen");
  s.Seconds(1.0f);
}

void BackToMenu(Session& s) {
  s.TheMeta().GoToMenu();
  Require(s.Until([&] { return s.Current<Corvane::UI::MenuScreen>() != nullptr; }, 3.0f), "menu");
  s.Seconds(0.5f);
}

// The level in play with the given skills taken (a type listed twice is taken at level 2), a
// moment after the next volley has left both crossbows.
void PlayWithSkills(Session& s, const std::vector<Corvane::Gameplay::Skills::SkillType>& skills, float seconds) {
  StartLevel(s, true);
  Corvane::Core::Game& game = *s.TheMeta().Game();
  auto* character = game.Character();
  Require(character != nullptr && game.SkillFactory() != nullptr, "the character");
  for (auto type : skills) {
    bool levelled = false;
    for (const auto& taken : character->AppliedSkills())
      if (taken->Type() == type) {
        taken->LevelUp();
        levelled = true;
      }
    if (!levelled) character->ApplySkill(game.SkillFactory()->CreateSkill(type));
  }
  // The next volley of the right hand, the first one with the skills.
  auto* launcher = character->RightShootController()->Launcher();
  const int before = launcher->ActiveBulletCount();
  s.Until([&] { return launcher->ActiveBulletCount() > before; }, 5.0f);
  s.Seconds(seconds);
}

struct State {
  const char* name;
  std::function<void(Session&)> reach;  // from the menu's main tab; leaves the game in the state
  std::function<void(Session&)> leave;  // back to the menu's main tab
};

std::vector<State> States() {
  using namespace Corvane::UI;
  return {
      {"menu-main", [](Session& s) { s.Seconds(0.5f); }, [](Session&) {}},
      // The first launch's question; the sessions have answered it, so it is opened as Meta
      // opens it, and closed unanswered.
      {"menu-analytics-question",
       [](Session& s) {
         ScreenController::Instance()->ShowPopup<Popups::AnalyticsConsentPopup>();
         Require(s.Until([&] { return s.OpenPopup<Popups::AnalyticsConsentPopup>() != nullptr; }, 2.0f),
                 "analytics question");
         s.Seconds(1.0f);
       },
       [](Session& s) {
         if (auto* popup = s.OpenPopup<Popups::AnalyticsConsentPopup>()) popup->Close();
         s.Seconds(1.0f);
       }},
      {"menu-settings",
       [](Session& s) {
         auto* tab = dynamic_cast<Components::MainMenuTab*>(s.Current<MenuScreen>()->CurrentTab());
         Require(tab != nullptr && s.Tap(tab->SettingButton()), "settings button");
         Require(s.Until([&] { return s.OpenPopup<Popups::SettingPopup>() != nullptr; }, 2.0f), "settings popup");
         s.Seconds(1.0f);
       },
       [](Session& s) {
         if (auto* popup = s.OpenPopup<Popups::SettingPopup>()) s.Tap(popup->CloseButton());
         s.Seconds(1.0f);
       }},
      {"menu-weapons",
       [](Session& s) {
         Require(s.Tap(s.Current<MenuScreen>()->GetBottomBar()->WeaponTabButton()), "weapons button");
         s.Seconds(1.0f);
       },
       [](Session& s) { s.Tap(s.Current<MenuScreen>()->GetBottomBar()->MainMenuTabButton()); }},
      {"game-tutorial",
       [](Session& s) {
         StartLevel(s, false);
         s.Seconds(1.0f);
       },
       [](Session& s) { BackToMenu(s); }},
      {"game",
       [](Session& s) {
         StartLevel(s, true);
         s.Seconds(1.0f);
       },
       [](Session& s) { BackToMenu(s); }},
      {"skill-offer",
       [](Session& s) {
         StartLevel(s, true);
         s.Seconds(0.5f);
         Corvane::Core::Game& game = *s.TheMeta().Game();
         using Corvane::Gameplay::LevelSystem::Chapter;
         auto* chapter = dynamic_cast<Chapter*>(game.ChaptersFlow()->Chunks().front().Get());
         Require(chapter != nullptr, "first chapter");
         FinishingBlow blow;
         // Enemies of later waves appear once the first ones are beaten.
         Require(s.Until(
                     [&] {
                       if (game.IsSkillOfferOpen()) return true;
                       for (const auto& enemy : chapter->AllEnemies())
                         if (auto* e = enemy.Get(); e != nullptr && e->Node()->IsActiveInTree()) {
                           e->SetInvincible(false);
                           try {
                             e->HitDamage(blow);
                           } catch (const std::exception&) {
                             // Still spawning: it takes hits once it has its health.
                           }
                         }
                       return false;
                     },
                     30.0f),
                 "skill offer");
         s.Seconds(1.0f);
       },
       [](Session& s) { BackToMenu(s); }},
      // The pause button: the level stands still under the Paused popup.
      {"paused",
       [](Session& s) {
         StartLevel(s, true);
         s.Seconds(1.0f);
         auto* screen = s.Current<GameScreen>();
         Require(screen != nullptr && s.Tap(screen->PauseButton()), "pause button");
         Require(s.Until([&] { return s.OpenPopup<Popups::PausePopup>() != nullptr; }, 2.0f), "pause popup");
         s.Seconds(1.0f);
       },
       [](Session& s) {
         if (auto* popup = s.OpenPopup<Popups::PausePopup>()) s.Tap(popup->ResumeButton());
         s.Seconds(1.0f);
         BackToMenu(s);
       }},
      // The volley of both hands after each pattern skill, and all of them at once.
      {"volley-double", [](Session& s) { PlayWithSkills(s, {Corvane::Gameplay::Skills::SkillType::DoubleShot}, 0.3f); },
       [](Session& s) { BackToMenu(s); }},
      {"volley-horizontal",
       [](Session& s) { PlayWithSkills(s, {Corvane::Gameplay::Skills::SkillType::HorizontalShot}, 0.3f); },
       [](Session& s) { BackToMenu(s); }},
      {"volley-diagonal",
       [](Session& s) { PlayWithSkills(s, {Corvane::Gameplay::Skills::SkillType::DiagonalShot}, 0.3f); },
       [](Session& s) { BackToMenu(s); }},
      {"volley-all",
       [](Session& s) {
         using Corvane::Gameplay::Skills::SkillType;
         PlayWithSkills(s, {SkillType::DoubleShot, SkillType::DoubleShot, SkillType::HorizontalShot, SkillType::DiagonalShot},
                        0.3f);
       },
       [](Session& s) { BackToMenu(s); }},
      // The shield up: the bubble round the hero, and a hit it blocks.
      {"shield-up",
       [](Session& s) {
         PlayWithSkills(s, {Corvane::Gameplay::Skills::SkillType::Shield}, 0.1f);
         FinishingBlow blow;
         s.TheMeta().Game()->Character()->HitDamage(blow);
         s.Seconds(0.2f);
       },
       [](Session& s) { BackToMenu(s); }},
      // The last enemy fell: the banner, the burst and the slow beat, the HUD still up.
      {"level-cleared",
       [](Session& s) {
         StartLevel(s, true);
         s.Seconds(1.0f);
         s.TheMeta().FinishGame(true, 1);
         s.Seconds(0.35f);
       },
       [](Session& s) {
         Require(s.Until([&] { return s.Current<FinalScreen>() != nullptr; }, 10.0f), "final screen");
         BackToMenu(s);
       }},
      // A defeat: RETRY beside CONTINUE.
      {"final-lose",
       [](Session& s) {
         MakeVeteran(s.Record(), 20);
         StartLevel(s, true);
         FinishLevel(s, false);
       },
       [](Session& s) { BackToMenu(s); }},
      {"final-win",
       [](Session& s) {
         MakeVeteran(s.Record(), 20);
         StartLevel(s, true);
         FinishLevel(s, true);
       },
       [](Session& s) { BackToMenu(s); }},
      // A win that takes the progress past the full bar: a weapon is offered.
      {"final-claim",
       [](Session& s) {
         MakeVeteran(s.Record(), 90);
         StartLevel(s, true);
         FinishLevel(s, true);
       },
       [](Session& s) { BackToMenu(s); }},
      // Claiming it opens the weapon tab with the new weapon waiting for a hand.
      {"menu-weapons-new",
       [](Session& s) {
         MakeVeteran(s.Record(), 100);
         StartLevel(s, true);
         FinishLevel(s, true);
         auto* screen = s.Current<FinalScreen>();
         Require(screen != nullptr && s.Tap(screen->ClaimButton()), "claim button");
         Require(s.Until([&] { return s.Current<MenuScreen>() != nullptr; }, 3.0f), "weapon tab");
         s.Seconds(1.0f);
       },
       [](Session& s) { s.Tap(s.Current<MenuScreen>()->GetBottomBar()->MainMenuTabButton()); }},
  };
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

const char* USAGE =
    "Usage: corvane_ui_shots [options]\n"
    "\n"
    "Runs the game in its window on each phone screen and writes a PNG of every interface\n"
    "state: OUT/<phone>/<state>.png. Needs a display big enough for the tallest phone, say\n"
    "  xvfb-run -a -s \"-screen 0 1600x3300x24\" corvane_ui_shots\n"
    "\n"
    "Options:\n"
    "  --out DIR          where the pictures go (default /tmp/ui-shots)\n"
    "  --states A,B       only these states (default all of them; --list names them)\n"
    "  --window-size WxH  one phone of this size instead of the built-in ones, with\n"
    "  --dpi D            its density (default 420) and\n"
    "  --safe-area T,B    the bands its notch and gesture bar cover\n"
    "  --list             print the phones and the states, and exit\n"
    "  --help             show this text\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "/tmp/ui-shots";
  std::vector<std::string> only;
  Corvane::App::Options custom;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    auto fail = [&](const std::string& message) {
      std::fprintf(stderr, "corvane_ui_shots: %s\n\n%s", message.c_str(), USAGE);
      return EXIT_BAD_COMMAND_LINE;
    };
    if (arg == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--states" && hasValue) {
      only = Split(argv[++i], ',');
    } else if (arg == "--window-size" && hasValue) {
      Corvane::App::WindowSize size;
      if (!Corvane::App::ParseWindowSize(argv[++i], size)) return fail("--window-size needs WIDTHxHEIGHT");
      custom.windowSize = size;
    } else if (arg == "--dpi" && hasValue) {
      float dpi = 0;
      if (!Corvane::App::ParseDpi(argv[++i], dpi)) return fail("--dpi needs a density from 50 to 2000");
      custom.dpi = dpi;
    } else if (arg == "--safe-area" && hasValue) {
      Corvane::App::SafeAreaInsets insets;
      if (!Corvane::App::ParseSafeAreaInsets(argv[++i], insets)) return fail("--safe-area needs TOP,BOTTOM");
      custom.safeArea = insets;
    } else {
      return fail("unknown option or missing value: '" + arg + "'");
    }
  }

  std::vector<Phone> phones = DefaultPhones();
  if (custom.windowSize) {
    if (!custom.dpi) custom.dpi = 420.0f;
    std::string name = std::to_string(custom.windowSize->width) + "x" + std::to_string(custom.windowSize->height);
    if (custom.safeArea)
      name += "-inset" + std::to_string(custom.safeArea->top) + "," + std::to_string(custom.safeArea->bottom);
    phones = {{name, custom}};
  } else if (custom.dpi || custom.safeArea) {
    std::fprintf(stderr, "corvane_ui_shots: --dpi and --safe-area describe the phone of --window-size\n");
    return EXIT_BAD_COMMAND_LINE;
  }
  std::vector<State> states = States();
  if (list) {
    for (const Phone& p : phones) std::printf("phone %s\n", p.name.c_str());
    for (const State& s : states) std::printf("state %s\n", s.name);
    return 0;
  }
  for (const std::string& name : only) {
    bool known = false;
    for (const State& s : states) known = known || name == s.name;
    if (!known) {
      std::fprintf(stderr, "corvane_ui_shots: no state '%s' (see --list)\n", name.c_str());
      return EXIT_BAD_COMMAND_LINE;
    }
  }
  auto wanted = [&](const State& s) {
    if (only.empty()) return true;
    for (const std::string& name : only)
      if (name == s.name) return true;
    return false;
  };

  try {
    Engine::PhysicsLayers::LoadDefault();
    // A throw-away data folder: the tool writes player records of its own and must never touch
    // the player's real one; nothing is reported to the analytics service either.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("corvane-ui-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    struct RemoveOnExit {
      std::filesystem::path dir;
      ~RemoveOnExit() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
      }
    } cleanup{data};
    Engine::DataDirectory::Init(data);
    Corvane::AnalyticsSystems::Analytics::SetEnabled(false);
    Engine::Random::Global().Seed(1);

    int failures = 0;
    for (const Phone& phone : phones) {
      Engine::PrefsStore& store = Engine::PrefsStore::OpenGlobal(data);
      store.DeleteAll();
      // Answered before: the question does not cover the other states.
      store.SetString(Corvane::AnalyticsSystems::AnalyticsConsent::PrefsKey, "no");
      Player veteran;
      veteran.IsTutorialComplete = true;
      veteran.CompletedLevels = 2;
      veteran.SessionCount = 5;
      store.SetString(Corvane::Utils::Prefs::PlayerDataKey, veteran.ToJson());

      Session session(phone, out);
      std::string problem;
      if (!session.Open(problem)) {
        std::fprintf(stderr, "corvane_ui_shots: no display: %s\n", problem.c_str());
        return EXIT_GRAPHICS;
      }
      for (const State& state : states) {
        if (!wanted(state)) continue;
        try {
          state.reach(session);
          session.Shoot(state.name);
          state.leave(session);
        } catch (const std::exception& e) {
          // One state that cannot be reached must not hide the others: start this phone over.
          std::fprintf(stderr, "corvane_ui_shots: %s / %s: %s\n", phone.name.c_str(), state.name, e.what());
          ++failures;
          session.Close();
          if (!session.Open(problem)) return EXIT_GRAPHICS;
        }
      }
      session.Close();
      Engine::PrefsStore::CloseGlobal();
    }
    return failures == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane_ui_shots: %s\n", e.what());
    return 1;
  }
}
