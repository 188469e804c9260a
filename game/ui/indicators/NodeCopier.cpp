/*
 * Duplicates a node tree that is already in the scene, and turns such a tree into text that can be
 * compared. Copy drives the building: it opens a build scope, lets CopyTree walk the source parent
 * first while CopyComponent duplicates what each node carries, then poses the root and commits.
 * Signature makes a matching walk through Describe without creating anything, and gives up on the
 * whole tree at the first component it cannot express. Both walks skip destroyed components and
 * visit the rest in the same order.
 */
#include "game/ui/indicators/NodeCopier.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"

namespace Corvane::UI {

namespace {

using Engine::Component;
using Engine::SceneNode;

// Holds what trails and mesh views have in common as renderers. A further shared setting has to be
// added here to reach both kinds of copy.
void CopyRenderer(const Engine::Renderer& from, Engine::Renderer& to) {
  to.material = from.material;
  to.visible = from.visible;
  to.castShadows = from.castShadows;
  to.receiveShadows = from.receiveShadows;
  to.SetPropertyBlock(from.PropertyOverrides());
}

// The engine's effect components carry their settings as public members; the rest of the
// components are copied through their descriptions.
Component* CopyComponent(const Component& from, SceneNode& node) {
  // The three effect types are tried first, so they never reach the description route below. A
  // public member not listed in its branch keeps its default in the copy.
  if (const auto* particles = dynamic_cast<const Engine::ParticleEmitter*>(&from)) {
    auto* copy = node.AddComponent<Engine::ParticleEmitter>();
    copy->main = particles->main;
    copy->emission = particles->emission;
    copy->shape = particles->shape;
    copy->colorByAge = particles->colorByAge;
    copy->sizeByAge = particles->sizeByAge;
    copy->renderer = particles->renderer;
    return copy;
  }
  if (const auto* trail = dynamic_cast<const Engine::Trail*>(&from)) {
    auto* copy = node.AddComponent<Engine::Trail>();
    CopyRenderer(*trail, *copy);
    copy->time = trail->time;
    copy->minVertexDistance = trail->minVertexDistance;
    copy->widthCurve = trail->widthCurve;
    copy->widthMultiplier = trail->widthMultiplier;
    copy->colorGradient = trail->colorGradient;
    copy->emitting = trail->emitting;
    copy->autodestruct = trail->autodestruct;
    return copy;
  }
  if (const auto* mesh = dynamic_cast<const Engine::MeshView*>(&from)) {
    auto* copy = node.AddComponent<Engine::MeshView>();
    CopyRenderer(*mesh, *copy);
    copy->mesh = mesh->mesh;
    return copy;
  }
  // A component that cannot be created from a description is left out: CopyTree takes the null and
  // goes on with the next one.
  const Engine::TypeDescription* type = Engine::TypeRegistry::FindFor(from);
  if (type == nullptr || type->IsAbstract()) return nullptr;
  Component* copy = node.AttachComponent(type->CreateComponent());
  const Engine::Json fields = type->GetFields(from);
  // The try is inside the loop, so one rejected field costs that field alone. Exceptions of other
  // kinds travel up to Copy.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    try {
      type->SetField(*copy, it.key(), it.value());
    } catch (const Engine::ContentError&) {
      // A reference that leads out of the copied tree: the copy keeps its default.
    }
  }
  return copy;
}

SceneNode* CopyTree(const SceneNode& source, SceneNode* parent) {
  SceneNode* node = source.GetWorld()->CreateNode(source.Name(), parent);
  node->SetLayer(source.Layer());
  // For the root, Copy replaces this position and rotation with the requested world pose;
  // descendants keep theirs.
  node->SetLocalPosition(source.LocalPosition());
  node->SetLocalRotation(source.LocalRotation());
  node->SetLocalScale(source.LocalScale());
  for (int i = 0; i < source.ComponentCount(); ++i) {
    const Component* from = source.GetComponentAt(i);
    if (from->IsDestroyed()) continue;
    if (Component* copy = CopyComponent(*from, *node)) copy->SetEnabled(from->Enabled());
  }
  for (SceneNode* child : source.Children()) CopyTree(*child, node);
  node->SetActive(source.ActiveSelf());
  return node;
}

// Appends to `out` as it goes, so after a false result the text is incomplete. The ten numbers are
// position, rotation and scale. The name is written as a JSON string, so quotes in it are escaped,
// and a child's braces sit inside its parent's, which tells a child from a sibling.
bool Describe(const SceneNode& node, std::string& out) {
  const Engine::Vec3 p = node.LocalPosition();
  const Engine::Quat r = node.LocalRotation();
  const Engine::Vec3 s = node.LocalScale();
  out += "{node " + Engine::Json(node.Name()).dump() + " layer " + std::to_string(node.Layer()) +
         (node.ActiveSelf() ? " on" : " off");
  for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z}) out += " " + Engine::ToDisplayString(v);
  for (int i = 0; i < node.ComponentCount(); ++i) {
    const Component* c = node.GetComponentAt(i);
    if (c->IsDestroyed()) continue;
    // CopyComponent copies these from members rather than described fields, so text made of fields
    // could call two different effects equal.
    if (dynamic_cast<const Engine::Renderer*>(c) != nullptr || dynamic_cast<const Engine::ParticleEmitter*>(c) != nullptr)
      return false;
    const Engine::TypeDescription* type = Engine::TypeRegistry::FindFor(*c);
    if (type == nullptr || type->IsAbstract()) return false;
    out += " [" + type->Name() + (c->Enabled() ? " on " : " off ") + type->GetFields(*c).dump() + "]";
  }
  for (const SceneNode* child : node.Children())
    if (!Describe(*child, out)) return false;
  out += "}";
  return true;
}

}  // namespace

std::optional<std::string> NodeCopier::Signature(const SceneNode& source) {
  std::string out;
  if (!Describe(source, out)) return std::nullopt;
  return out;
}

SceneNode* NodeCopier::Copy(const SceneNode& source, SceneNode* parent, const Engine::Vec3& position,
                            const Engine::Quat& rotation) {
  Engine::World& world = *source.GetWorld();
  // Opened before the first node is created. The source must belong to a world, which the copy
  // then shares.
  Engine::World::BuildScope scope(world);
  SceneNode* root = nullptr;
  try {
    root = CopyTree(source, parent);
    root->SetPositionAndRotation(position, rotation);
  } catch (...) {
    if (root != nullptr) world.DestroyNow(root);
    throw;
  }
  // Reached only when the tree is complete and posed; an exception leaves the function without
  // committing.
  scope.Commit();
  return root;
}

}  // namespace Corvane::UI
