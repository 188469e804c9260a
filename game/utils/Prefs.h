#pragma once
// Prefs: where the player record lives, one JSON document under "PlayerData" in the engine's
// preferences store (Engine::PrefsStore::Global()). The rest of the game goes through
// Model::Player::Load and Save; this is the storage underneath.
//
// A stored document that cannot be read as a record (not JSON, not an object, a member of the
// wrong type) is never dropped: it is kept under "PlayerData.damaged-<UTC time>", an error goes
// to the log, and LoadPlayer answers none, so the game goes on with a new record. A record whose
// only fault is members out of range (see Model::Player) is kept with those members at their
// defaults: the stored document becomes the repaired record, the one as it was is kept aside the
// same way, and a warning names the members.
#include <optional>

#include "game/model/Player.h"

namespace Corvane::Utils {

class Prefs {
 public:
  Prefs() = delete;

  static constexpr const char* PlayerDataKey = "PlayerData";

  // The stored record; none when nothing (or an empty string) is stored, or when the stored
  // document was damaged and has just been kept aside. A repaired record is answered as repaired.
  static std::optional<Model::Player> LoadPlayer();
  // Replaces the stored document. The store writes it to the disk at the end of the frame.
  static void SavePlayer(const Model::Player& player);
};

}  // namespace Corvane::Utils
