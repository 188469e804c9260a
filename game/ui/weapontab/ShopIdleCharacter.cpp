/*
 * Puts a crossbow model in each hand of a displayed character and keeps that character's camera
 * lined up with a rectangle of the interface. Both hand changes run through ChangeCrossbow, which
 * clears the hand's root before it builds the new model. The viewport work is independent of the
 * models and is repeated after updates.
 */
#include "game/ui/weapontab/ShopIdleCharacter.h"

#include <algorithm>
#include <array>

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay {

namespace {

// The model's whole tree goes on the character's layer, so that the character's camera, which
// sees that layer only, draws every part of it.
void SetLayerRecursively(Engine::SceneNode* node, int layer) {
  node->SetLayer(layer);
  for (Engine::SceneNode* child : node->Children()) SetLayerRecursively(child, layer);
}

}  // namespace

ENGINE_REFLECT(ShopIdleCharacter) {
  type.Field("leftHandRoot", &ShopIdleCharacter::leftHandRoot_);
  type.Field("rightHandRoot", &ShopIdleCharacter::rightHandRoot_);
  type.Field("viewCamera", &ShopIdleCharacter::viewCamera_);
  type.Field("viewArea", &ShopIdleCharacter::viewArea_);
}

void ShopIdleCharacter::Setup(const CrossbowPrefab& leftCrossbowPrefab, const CrossbowPrefab& rightCrossbowPrefab) {
  ChangeCrossbowInLeftHand(leftCrossbowPrefab);
  ChangeCrossbowInRightHand(rightCrossbowPrefab);
}

void ShopIdleCharacter::ChangeCrossbowInLeftHand(const CrossbowPrefab& crossbowPrefab) {
  ChangeCrossbow(leftHandRoot_.Get(), crossbowPrefab);
}

void ShopIdleCharacter::ChangeCrossbowInRightHand(const CrossbowPrefab& crossbowPrefab) {
  ChangeCrossbow(rightHandRoot_.Get(), crossbowPrefab);
}

void ShopIdleCharacter::ChangeCrossbow(Engine::SceneNode* handRoot, const CrossbowPrefab& crossbowPrefab) {
  if (handRoot == nullptr) throw Engine::NullReferenceError("The idle character has no root for a hand.");
  Utils::EngineExtensions::DestroyAllChildren(handRoot);
  // Tested after the clearing, so an empty template still takes the old model away.
  if (!crossbowPrefab) return;
  // Instantiated local to the hand: the template's own rotation and scale stay as authored.
  Shooting::CrossbowView* crossbow = crossbowPrefab.Instantiate(handRoot);
  Engine::SceneNode* model = crossbow->Node();
  // The layer is read from this component's own node, so that node has to sit on the layer the
  // view camera draws.
  SetLayerRecursively(model, Node()->Layer());
  model->SetLocalPosition(Engine::Vec3::Zero());
}

Engine::SceneNode* ShopIdleCharacter::NewestChild(Engine::SceneNode* handRoot) {
  // On the frame of a swap the root can hold both the old model and the new one. Walking from the
  // back and skipping queued nodes finds the new one, or null if the hand was just emptied.
  if (handRoot == nullptr) return nullptr;
  // The old models are still there until the end of the frame.
  for (auto it = handRoot->Children().rbegin(); it != handRoot->Children().rend(); ++it)
    if (!(*it)->IsDestroyQueued()) return *it;
  return nullptr;
}

Engine::SceneNode* ShopIdleCharacter::CrossbowInLeftHand() const { return NewestChild(leftHandRoot_.Get()); }
Engine::SceneNode* ShopIdleCharacter::CrossbowInRightHand() const { return NewestChild(rightHandRoot_.Get()); }

void ShopIdleCharacter::FitViewport() const {
  Engine::Camera* camera = viewCamera_.Get();
  const Engine::UiRect* area = viewArea_.Get();
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  // Width and height are divisors below; a screen without size leaves the viewport as it was.
  if (camera == nullptr || area == nullptr || width <= 0.0f || height <= 0.0f) return;
  // On an overlay canvas world space is screen pixels.
  const std::array<Engine::Vec3, 4> corners = area->WorldCorners();
  // Opposite corners become fractions of the screen: an area from x 270 to 810 on a 1080 pixel
  // wide screen gives 0.25 and 0.75, so the viewport is 0.5 wide.
  const float x0 = std::clamp(corners[0].x / width, 0.0f, 1.0f);
  const float y0 = std::clamp(corners[0].y / height, 0.0f, 1.0f);
  const float x1 = std::clamp(corners[2].x / width, 0.0f, 1.0f);
  const float y1 = std::clamp(corners[2].y / height, 0.0f, 1.0f);
  // An area wholly off one side clamps both edges to the same value and gets size 0.
  camera->rect = Engine::ViewportRect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

void ShopIdleCharacter::OnEnable() { FitViewport(); }
void ShopIdleCharacter::OnAfterUpdate() { FitViewport(); }

}  // namespace Corvane::Gameplay
