#pragma once
// WriteContext: the tree that node and component references are written relative to when a
// value goes back to JSON (the developer panel, tools).
#include <string>

namespace Engine {

class SceneNode;

class WriteContext {
 public:
  WriteContext() = default;
  WriteContext(const SceneNode* root, const SceneNode* self) : root_(root), self_(self) {}

  const SceneNode* TreeRoot() const { return root_; }
  const SceneNode* Self() const { return self_; }
  // The content path of `target` in this tree ("." for the own node, "/" for the root, "A/B"
  // below the root); empty when the target is not inside the tree.
  std::string PathOf(const SceneNode* target) const;

 private:
  const SceneNode* root_ = nullptr;
  const SceneNode* self_ = nullptr;
};

}  // namespace Engine
