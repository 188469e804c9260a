#pragma once
// WeaponsAdder: the weapon granter of the game scene. It decides which weapons the player owns:
// a new player gets two starting weapons, and once the weapon progress is full (the application
// controller fills it after each level) the final screen shows the next weapon, drawn at random
// among those not owned yet, and grants it when the player claims it.
//
// Calling order on the final screen: GetNextWeaponConfigDTO once, to show the new weapon's icon;
// then the claim button runs AddNewWeapon, which grants that same weapon. Every change to the
// player record is saved at once.
//
// No weapon is ever given twice: a starting weapon the player already owns is not appended
// again, and a claim of a weapon already owned (the claim running twice) only resets the
// progress.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/IMeta.h"

namespace Corvane::Model {
class Player;
}

namespace Corvane::Configuration {

class WeaponsAdder : public Engine::Component {
  ENGINE_REFLECTED(WeaponsAdder);

 public:
  // Called once by the application controller when the game starts, after the player record is
  // loaded, with the character configuration's catalogue. Forgets any earlier pick, then gives
  // a player who owns fewer than two weapons the catalogue's 4th and 7th: owned
  // [.., 4th, 7th], the first owned weapon in the left hand, the second in the right, saved.
  // A player who owns two or more is left alone and nothing is saved.
  // Throws Engine::ArgumentError when `meta` is missing (or is not a scene object) or the
  // catalogue is missing, and Engine::IndexOutOfRangeError, before anything is changed, when
  // the catalogue holds fewer than seven weapons and the starting pair is needed, and
  // Engine::InvalidOperationError, also before anything is changed, when the pair would leave the
  // player with fewer than two weapons (a new player, and the 4th and 7th share one name).
  void Setup(Engine::Ref<Core::IMeta> meta, std::shared_ptr<const WeaponsConfig> weaponsConfig);

  // The weapon to grant next. While some catalogue weapon is not owned, each call draws afresh,
  // uniformly among the weapons not owned (in catalogue order, one Engine::Random::Global()
  // draw), and remembers the pick. When the player owns as many weapons as the catalogue holds
  // it draws nothing and returns the last pick, or nullptr when nothing has been picked since
  // Setup. Throws Engine::IndexOutOfRangeError when the count says a weapon is left but every
  // catalogue name is owned (a catalogue that repeats a name), and
  // Engine::InvalidOperationError before Setup.
  const WeaponConfigDTO* GetNextWeaponConfigDTO();

  // Grants the weapon of the last GetNextWeaponConfigDTO: appends it to the owned weapons (not
  // to a hand: the player puts it in one from the weapon tab), sets the weapon progress to 0 —
  // whatever stood above 100 is dropped — and saves. The pick is kept. Throws
  // Engine::InvalidOperationError when nothing has been picked since Setup.
  void AddNewWeapon();

  // The last pick, nullptr after Setup.
  const WeaponConfigDTO* PickedWeapon() const { return weaponConfigDto_; }
  const std::shared_ptr<const WeaponsConfig>& Config() const { return config_; }

 private:
  // The player record's owned weapon names, read afresh through the controller each time.
  std::vector<std::string>& CharacterWeapons() const;
  Model::Player& CurrentPlayer() const;
  const WeaponsConfig& Catalogue() const;
  void GiveStartingWeapons();

  Engine::Ref<Core::IMeta> meta_;
  std::shared_ptr<const WeaponsConfig> config_;
  // Points into config_'s list, which config_ keeps alive.
  const WeaponConfigDTO* weaponConfigDto_ = nullptr;
};

}  // namespace Corvane::Configuration
