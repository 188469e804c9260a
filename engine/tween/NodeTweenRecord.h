#pragma once
// NodeTweenRecord: a tween of a node's transform (world or local position, one local axis, local
// scale). It writes the node directly: these are the tweens the game runs by the thousand.
#include "engine/math/Vec3.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

class SceneNode;

class NodeTweenRecord final : public TweenRecord {
 public:
  enum class Property : uint8_t { Position, LocalPosition, LocalX, LocalY, LocalZ, LocalScale };

  NodeTweenRecord(SceneNode* node, Property property, const Vec3& to);

 protected:
  void Startup() override;
  bool OwnTargetAlive() const override;
  void Render(double fromTau, double toTau, bool backward, bool inclusiveStart) override;

 private:
  Vec3 Read() const;

  SceneNode* node_;  // valid while nodeId_ is alive: checked before every use
  ObjectId nodeId_;
  Property property_;
  Vec3 to_;
  Vec3 start_;
  Vec3 end_;
};

}  // namespace Engine
