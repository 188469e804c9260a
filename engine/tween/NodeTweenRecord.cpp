/*
 * Moves one transform property of a node between two values. Startup reads the current value and
 * fixes both ends, so it must run before Render, which interpolates between them and writes the
 * result to the node.
 */
#include "engine/tween/NodeTweenRecord.h"

#include "engine/core/SceneNode.h"

namespace Engine {

NodeTweenRecord::NodeTweenRecord(SceneNode* node, Property property, const Vec3& to)
    : TweenRecord(Kind::Node), node_(node), nodeId_(node->Id()), property_(property), to_(to) {
  target = nodeId_;
}

// Tween::BindTo can point target at another object. The node is then checked separately, because
// Render still writes to it.
bool NodeTweenRecord::OwnTargetAlive() const { return nodeId_ == target || Object::IsAlive(nodeId_); }

Vec3 NodeTweenRecord::Read() const {
  const Vec3& local = node_->LocalPosition();
  switch (property_) {
    case Property::Position: return node_->Position();
    case Property::LocalPosition: return local;
    // A single axis travels in x whichever axis it is, so to_ must carry its value there too.
    case Property::LocalX: return {local.x, 0, 0};
    case Property::LocalY: return {local.y, 0, 0};
    case Property::LocalZ: return {local.z, 0, 0};
    case Property::LocalScale: return node_->LocalScale();
  }
  return {};
}

void NodeTweenRecord::Startup() {
  start_ = Read();
  // From 3 with to_ 2, a relative tween ends at 5, otherwise at 2.
  end_ = relative ? start_ + to_ : to_;
}

void NodeTweenRecord::Render(double, double toTau, bool, bool) {
  const Vec3 value = Vec3::LerpUnbounded(start_, end_, EasedFraction(toTau));
  switch (property_) {
    case Property::Position: node_->SetPosition(value); break;
    case Property::LocalPosition: node_->SetLocalPosition(value); break;
    case Property::LocalX:
    case Property::LocalY:
    case Property::LocalZ: {
      // Only the one axis: the others stay free for whatever else moves the node.
      Vec3 local = node_->LocalPosition();
      // LocalY minus LocalX is 1, the index of y; the three axis values must stay consecutive and
      // in order.
      local[static_cast<int>(property_) - static_cast<int>(Property::LocalX)] = value.x;
      node_->SetLocalPosition(local);
      break;
    }
    case Property::LocalScale: node_->SetLocalScale(value); break;
  }
}

}  // namespace Engine
