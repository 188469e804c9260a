#pragma once
// ActiveGameZone: the play area of a level, the root component of its template. It marks the
// part of the current chapter where the fight happens: the character is a child of its node
// and stays inside the inner border, the follow camera follows the node, and when a chapter is
// cleared the level run slides the whole area on to the next chapter.
//
// The slide runs on the physics step so its pace does not depend on the frame rate: each step
// the node advances at most moveToChunkSpeed / 100 world units in a straight line, never past
// the target, and on arrival the stored callback runs once.
//
// The outer border's box is authored with the template (bounds, minBounds, maxBounds); when the
// file leaves it out it is measured from the border collider as the template loads. Those
// stored values stay where they were measured; the *current* boxes (GetClosestPointInside,
// CharacterBounds, ...) are read from the colliders at the moment of the call and travel with
// the play area.
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Box3.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxShape.h"
#include "game/gameplay/zone/IActiveGameZone.h"

namespace Engine {
class SceneNode;
}

namespace Corvane::Gameplay {

class ActiveGameZone : public Engine::Component, public IActiveGameZone {
  ENGINE_REFLECTED(ActiveGameZone);

 public:
  // Called by the level run right after instantiation with the configured slide speed.
  void Setup(float moveToChunkSpeed);
  // The borders and start point of a play area put together in code rather than loaded from a
  // template; run OnCheckContent afterwards to measure the stored bounds.
  void Configure(Engine::BoxShape* borderCollider, Engine::BoxShape* characterBorderCollider,
                 Engine::SceneNode* characterStartPosition);

  // Starts a slide to `targetPosition` (world), replacing any slide in progress together with
  // its callback. `callbackOnEnd` may be empty.
  void MoveToPosition(const Engine::Vec3& targetPosition, std::function<void()> callbackOnEnd);
  bool IsMoving() const { return isMoveToPosition_; }
  float MoveToChunkSpeed() const { return moveToChunkSpeed_; }

  // The node inside the play area, travelling with it, to which the character walks between
  // chapters; nullptr when the template names none.
  Engine::SceneNode* CharacterStartPosition() const { return characterStartPosition_.Get(); }

  // The outer border's box as authored (or measured when the template loaded); it does not move.
  const Engine::Box3& GetBounds() const { return bounds_; }
  const Engine::Vec3& MinBounds() const { return minBounds_; }
  const Engine::Vec3& MaxBounds() const { return maxBounds_; }
  // The inner border's world box as it stands now.
  Engine::Box3 CharacterBounds() const;
  // The point of the inner border's current box nearest to `point`; the character clamps its
  // movement with it.
  Engine::Vec3 GetClosestPointInsideCharacterBorder(const Engine::Vec3& point) const;

  // IActiveGameZone. GetPercentOnGameZoneByZ throws Engine::InvalidOperationError when the
  // authored depth is not above 0.
  float GetPercentOnGameZoneByZ(const Engine::Vec3& position) const override;
  Engine::Vec3 GetClosestPointInside(const Engine::Vec3& point) const override;
  Engine::Vec3 GetRandomPointInsideCharacterBorder() const override;
  float GetYPosition() const override;

  void OnPhysicsStep() override;
  // Shows the outer border as a red box in the editor view.
  void OnAfterUpdate() override;
  // Checks the borders are set and measures the stored bounds when the file left them out.
  void OnCheckContent() override;

 private:
  const Engine::BoxShape& Border() const;
  const Engine::BoxShape& CharacterBorder() const;

  // Authored.
  Engine::Ref<Engine::BoxShape> borderCollider_;
  Engine::Ref<Engine::BoxShape> characterBorderCollider_;
  Engine::Ref<Engine::SceneNode> characterStartPosition_;
  Engine::Box3 bounds_;
  Engine::Vec3 minBounds_;
  Engine::Vec3 maxBounds_;

  // Run time.
  bool isMoveToPosition_ = false;
  Engine::Vec3 positionToMove_;
  float moveToChunkSpeed_ = 0.0f;
  std::function<void()> callbackOnEndMoveToPosition_;
};

}  // namespace Corvane::Gameplay
