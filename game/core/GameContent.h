#pragma once
// GameContent: what the game adds to the content check. The engine's check (AssetValidator)
// loads every file on its own; only the game knows which template is its scene and that the
// scene must hold the application controller (Meta), without which nothing ever starts.
//
//   auto scene = GameContent::LoadScene();    // the game at start-up
//   auto report = GameContent::Validate();    // corvane --validate
#include <memory>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Template.h"

namespace Corvane::Core::GameContent {

// The asset path of the one game scene.
inline constexpr const char* SCENE = "Scenes/Game";

// The game scene, loaded and checked: Engine::ContentError naming the scene's file when no
// node of it (nor of a template it instances) carries a Meta.
std::shared_ptr<const Engine::Template> LoadScene();

// AssetValidator::Run() over the assets directory, then the game's own checks: the scene loads
// and holds its application controller.
Engine::ValidationReport Validate();

}  // namespace Corvane::Core::GameContent
