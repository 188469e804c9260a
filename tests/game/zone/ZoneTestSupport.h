#pragma once
// Shared set-up of the play-area, camera and joystick tests: the test content folder and a play
// area put together in code (the engine's colliders are added by code, not by templates).
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/physics/BoxShape.h"
#include "game/gameplay/zone/ActiveGameZone.h"

namespace Corvane::Testing {

inline std::filesystem::path ZoneDataDir() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "zone"; }

// A play area at `position` whose outer border is `borderSize` and inner border `innerSize`,
// both centred on the node, with its start point 4 units behind the centre.
inline Gameplay::ActiveGameZone* MakeZone(Engine::World& world, const Engine::Vec3& position,
                                          const Engine::Vec3& borderSize = {10, 2, 20},
                                          const Engine::Vec3& innerSize = {6, 2, 12}) {
  Engine::SceneNode* root = world.CreateNode("ActiveGameZone");
  root->SetPosition(position);
  auto* border = world.CreateNode("Border", root)->AddComponent<Engine::BoxShape>(borderSize);
  auto* inner = world.CreateNode("CharacterBorder", root)->AddComponent<Engine::BoxShape>(innerSize);
  Engine::SceneNode* start = world.CreateNode("StartPoint", root);
  start->SetLocalPosition({0, 0, -4});
  auto* zone = root->AddComponent<Gameplay::ActiveGameZone>();
  zone->Configure(border, inner, start);
  zone->OnCheckContent();
  return zone;
}

}  // namespace Corvane::Testing
