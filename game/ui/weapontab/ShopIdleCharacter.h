#pragma once
// ShopIdleCharacter: the 3D character standing between the hand plates of the weapon tab,
// holding the crossbow models of the two hand weapons. Changing a hand's weapon swaps the model
// under that hand's root.
//
// The model is drawn by its own camera, which clears only depth and sees only the character's
// layer; each frame the camera's viewport follows the `viewArea` rectangle of the tab, so the
// character stands in that part of the layout on any screen shape. The overlay canvas is drawn
// over every camera, so the tab (and whatever screen holds it) leaves that area transparent.
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "game/gameplay/shooting/CrossbowView.h"

namespace Engine {
class Camera;
class UiRect;
}  // namespace Engine

namespace Corvane::Gameplay {

class ShopIdleCharacter : public Engine::Component {
  ENGINE_REFLECTED(ShopIdleCharacter);

 public:
  using CrossbowPrefab = Engine::TemplateRef<Shooting::CrossbowView>;

  // The left hand's model, then the right hand's.
  void Setup(const CrossbowPrefab& leftCrossbowPrefab, const CrossbowPrefab& rightCrossbowPrefab);
  // Destroys the models under the hand's root and puts a new instance of the template there, at
  // the root's origin with the template's own rotation, the whole model on the character's
  // layer (its camera sees nothing else). A record without a model leaves the hand empty.
  void ChangeCrossbowInLeftHand(const CrossbowPrefab& crossbowPrefab);
  void ChangeCrossbowInRightHand(const CrossbowPrefab& crossbowPrefab);

  Engine::SceneNode* LeftHandRoot() const { return leftHandRoot_.Get(); }
  Engine::SceneNode* RightHandRoot() const { return rightHandRoot_.Get(); }
  // The model in the hand: the newest child of the hand's root, or null.
  Engine::SceneNode* CrossbowInLeftHand() const;
  Engine::SceneNode* CrossbowInRightHand() const;

  // Fits the camera's viewport to the view area.
  void FitViewport() const;
  void OnEnable() override;
  void OnAfterUpdate() override;

 private:
  void ChangeCrossbow(Engine::SceneNode* handRoot, const CrossbowPrefab& crossbowPrefab);
  static Engine::SceneNode* NewestChild(Engine::SceneNode* handRoot);

  Engine::Ref<Engine::SceneNode> leftHandRoot_;
  Engine::Ref<Engine::SceneNode> rightHandRoot_;
  Engine::Ref<Engine::Camera> viewCamera_;
  Engine::Ref<Engine::UiRect> viewArea_;
};

}  // namespace Corvane::Gameplay
