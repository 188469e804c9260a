/*
 * Slides the play area across the world and answers where things stand relative to it.
 * MoveToPosition only records a target and a callback; OnPhysicsStep does the moving and runs the
 * callback on arrival. Two kinds of box are kept apart: the stored bounds, settled once by
 * OnCheckContent, give the depth for GetPercentOnGameZoneByZ, while the clamping and random-point
 * queries read the colliders at each call. Setup must supply the speed before a slide can make
 * progress.
 */
#include "game/gameplay/zone/ActiveGameZone.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Rgba.h"
#include "game/utils/EngineExtensions.h"
#include "game/utils/UtilsDraw.h"

namespace Corvane::Gameplay {

// The quoted names are the keys under which a template gives these values, so renaming one stops
// existing templates from filling that field. The slide state is left out and starts from its
// defaults.
ENGINE_REFLECT(ActiveGameZone) {
  type.Field("borderCollider", &ActiveGameZone::borderCollider_);
  type.Field("characterBorderCollider", &ActiveGameZone::characterBorderCollider_);
  type.Field("characterStartPosition", &ActiveGameZone::characterStartPosition_);
  type.Field("bounds", &ActiveGameZone::bounds_);
  type.Field("minBounds", &ActiveGameZone::minBounds_);
  type.Field("maxBounds", &ActiveGameZone::maxBounds_);
}

namespace {

// Arrival is exact up to float noise: the last step lands on the target itself.
constexpr float ARRIVAL_SQR_DISTANCE = 1e-10f;
// The slide speed is authored in hundredths of a world unit per physics step.
constexpr float SPEED_UNITS_PER_STEP = 100.0f;

// An exact zero on all three axes stands for "no box given". A box that is flat on one axis only
// still counts as given.
bool IsEmpty(const Engine::Vec3& extents) { return extents == Engine::Vec3::Zero(); }

}  // namespace

// Until this runs the speed is 0, so each step has length 0 and a slide to any other place never
// arrives.
void ActiveGameZone::Setup(float moveToChunkSpeed) { moveToChunkSpeed_ = moveToChunkSpeed; }

void ActiveGameZone::Configure(Engine::BoxShape* borderCollider, Engine::BoxShape* characterBorderCollider,
                               Engine::SceneNode* characterStartPosition) {
  borderCollider_ = borderCollider;
  characterBorderCollider_ = characterBorderCollider;
  characterStartPosition_ = characterStartPosition;
}

// Nothing moves or is called here: even a slide to the current position reports its end on the
// next physics step. The callback of a slide that gets replaced is dropped without being called.
void ActiveGameZone::MoveToPosition(const Engine::Vec3& targetPosition, std::function<void()> callbackOnEnd) {
  positionToMove_ = targetPosition;
  callbackOnEndMoveToPosition_ = std::move(callbackOnEnd);
  isMoveToPosition_ = true;
}

void ActiveGameZone::OnPhysicsStep() {
  if (!isMoveToPosition_) return;
  Engine::SceneNode* node = Node();
  // With a speed of 25 a step covers 25 / 100 = 0.25 units, so a slide of 1 unit takes four steps
  // and the callback runs in the fourth.
  const Engine::Vec3 next =
      Engine::Vec3::StepTowards(node->Position(), positionToMove_, moveToChunkSpeed_ / SPEED_UNITS_PER_STEP);
  node->SetPosition(next);
  // Both sides are squared distances: 1e-10 means within 0.00001 units of the target.
  if ((next - positionToMove_).SqrLength() >= ARRIVAL_SQR_DISTANCE) return;

  // Cleared before the call: the callback may well start the next slide.
  isMoveToPosition_ = false;
  if (callbackOnEndMoveToPosition_) {
    // A copy is called because a callback that starts the next slide assigns a new function to the
    // member, which would destroy the running one halfway through.
    auto callback = callbackOnEndMoveToPosition_;
    callback();
  }
}

// The queries reach the colliders through this and CharacterBorder, so an unset one ends in an
// error naming the node's path instead of a null dereference.
const Engine::BoxShape& ActiveGameZone::Border() const {
  if (!borderCollider_) throw Engine::NullReferenceError("The play area '" + Engine::Log::PathOf(Node()) + "' has no borderCollider");
  return *borderCollider_;
}

const Engine::BoxShape& ActiveGameZone::CharacterBorder() const {
  if (!characterBorderCollider_)
    throw Engine::NullReferenceError("The play area '" + Engine::Log::PathOf(Node()) + "' has no characterBorderCollider");
  return *characterBorderCollider_;
}

Engine::Box3 ActiveGameZone::CharacterBounds() const { return CharacterBorder().Bounds(); }

Engine::Vec3 ActiveGameZone::GetClosestPointInsideCharacterBorder(const Engine::Vec3& point) const {
  return CharacterBounds().ClosestPoint(point);
}

Engine::Vec3 ActiveGameZone::GetClosestPointInside(const Engine::Vec3& point) const {
  return Border().Bounds().ClosestPoint(point);
}

// x is drawn before z in separate statements, which fixes the order of the two draws from the
// shared generator. The y is a plain 0, not the height of the play area.
Engine::Vec3 ActiveGameZone::GetRandomPointInsideCharacterBorder() const {
  const Engine::Box3 box = CharacterBounds();
  const Engine::Vec3 lo = box.Min();
  const Engine::Vec3 hi = box.Max();
  Engine::Random& random = Engine::Random::Global();
  const float x = random.Range(lo.x, hi.x);
  const float z = random.Range(lo.z, hi.z);
  return {x, 0.0f, z};
}

// The depth comes from the stored corners and the origin from the node's current place, so the
// result follows a slide. With stored z from 0 to 20 and the node at z 100, a position at z 105
// gives 1 - 5 / 20 = 0.75.
float ActiveGameZone::GetPercentOnGameZoneByZ(const Engine::Vec3& position) const {
  const float depth = maxBounds_.z - minBounds_.z;
  // Written as a negated test so that a NaN depth is refused along with zero and negative ones,
  // before the division.
  if (!(depth > 0.0f))
    throw Engine::InvalidOperationError("The play area '" + Engine::Log::PathOf(Node()) +
                                        "' has no depth: its maxBounds.z must be above its minBounds.z");
  return 1.0f - (position.z - Node()->Position().z) / depth;
}

float ActiveGameZone::GetYPosition() const { return Node()->Position().y; }

void ActiveGameZone::OnAfterUpdate() {
  if (borderCollider_) Utils::UtilsDraw::DrawBoundsGizmos(borderCollider_->Bounds(), Engine::Rgba::Red());
}

// The three references are checked first because the measuring below reads the border collider.
// The stored values are then completed in order: box from corners, box from collider, corners from
// box.
void ActiveGameZone::OnCheckContent() {
  const std::string path = Utils::EngineExtensions::GetPathToGO(Node());
  if (!borderCollider_) throw Engine::ArgumentError("The play area '" + path + "' needs a borderCollider");
  if (!characterBorderCollider_) throw Engine::ArgumentError("The play area '" + path + "' needs a characterBorderCollider");
  if (!characterStartPosition_) throw Engine::ArgumentError("The play area '" + path + "' needs a characterStartPosition");

  // Corners written without the box give the box.
  if (IsEmpty(bounds_.extents) && minBounds_ != maxBounds_) bounds_ = Engine::Box3::FromMinMax(minBounds_, maxBounds_);

  const Engine::Box3 measured = borderCollider_->Bounds();
  if (IsEmpty(bounds_.extents)) {
    // Left out of the file: measured here, where the template places the play area.
    if (!IsEmpty(measured.extents)) bounds_ = measured;
  } else if (Engine::Assets::IsValidating() && !IsEmpty(measured.extents) && measured != bounds_) {
    Engine::Log::Warning("The stored bounds of the play area '" + path +
                         "' differ from its borderCollider; leave them out to have them measured");
  }
  // Equal corners count as not given. This has to come after the box is settled, since it copies
  // from it; corners that were given stay as they are, even beside a different box.
  if (minBounds_ == maxBounds_) {
    minBounds_ = bounds_.Min();
    maxBounds_ = bounds_.Max();
  }
}

}  // namespace Corvane::Gameplay
