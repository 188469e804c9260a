#pragma once
// FollowCamera: moves the main camera with the play area during a level. It sits on the
// camera's node (or on a node the camera hangs under): ThisTransform is what it moves, and its
// position is also what drives the chunk stream.
//
// SetTarget first puts the camera back on the level's start position and then keeps the offset
// it has to the target from that moment. Across x and y the camera keeps that offset exactly;
// along z it follows only horizontalFollowFactor of the target's travel away from the start
// position, so a factor below 1 lets the play area run ahead of the view. KeepInView follows a
// target from where the camera stands instead (the dying hero).
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

namespace Engine {
class SceneNode;
}

namespace Corvane::Core {

class FollowCamera : public Engine::Component {
  ENGINE_REFLECTED(FollowCamera);

 public:
  // The camera's position at the start of a level; SetTarget returns the camera there.
  void SetupPosition(const Engine::Vec3& startPosition) { startPosition_ = startPosition; }
  // Follows `target` from now on, with the offset taken after the camera went back to its
  // start position; turns following on. Engine::ArgumentError for a missing target.
  void SetTarget(Engine::SceneNode* target);

  // Follows `target` from where the camera stands now, keeping its present offset across x and
  // z exactly (and its height): the fallen hero stays in the middle of the view.
  void KeepInView(Engine::SceneNode* target);
  bool IsKeepingInView() const { return keepInView_; }

  bool IsFollow() const { return isFollow_; }
  void SetIsFollow(bool follow) { isFollow_ = follow; }
  Engine::SceneNode* Target() const { return targetTransform_.Get(); }
  const Engine::Vec3& TargetOffset() const { return targetOffset_; }
  const Engine::Vec3& StartPosition() const { return startPosition_; }

  Engine::SceneNode* ThisTransform() const { return thisTransform_.Get(); }
  // The scene's main camera, as set on the component.
  Engine::Camera* Camera() const { return mainCamera_.Get(); }

  void OnCreate() override;
  // After the frame's movement (the character moves in its update, the play area on the
  // physics step), so the view never lags a frame behind.
  void OnAfterUpdate() override;

 private:
  // Authored.
  float horizontalFollowFactor_ = 1.0f;
  Engine::Ref<Engine::Camera> mainCamera_;

  // Run time.
  Engine::Vec3 targetOffset_;
  Engine::Ref<Engine::SceneNode> targetTransform_;
  Engine::Vec3 startPosition_;
  Engine::Ref<Engine::SceneNode> thisTransform_;
  bool isFollow_ = false;
  bool keepInView_ = false;
};

}  // namespace Corvane::Core
