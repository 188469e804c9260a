#include "engine/assets/TemplateBuilder.h"

#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// A component waiting for its fields.
struct Pending {
  Component* component;
  // Points into the template's own component list, so the template must stay alive and unchanged
  // until the build ends.
  const TemplateComponent* source;
  const Template* owner;     // the template whose JSON holds its fields
  SceneNode* instanceRoot;   // where its references start
};

class TreeBuilder {
 public:
  explicit TreeBuilder(World& world) : world_(world) {}

  SceneNode* Node(const TemplateNode& node, const Template& owner, SceneNode* parent, SceneNode* instanceRoot) {
    SceneNode* made = world_.CreateNode(node.name, parent);
    // Recorded before the first setter or child can throw, so that Run can destroy a half-built
    // tree.
    if (top == nullptr) top = made;
    // Null comes only from Run's outermost call, which makes the first node the start for
    // references.
    if (instanceRoot == nullptr) instanceRoot = made;
    made->SetLayer(node.layer);
    made->SetLocalPosition(node.position);
    made->SetLocalRotation(node.rotation);
    made->SetLocalScale(node.scale);
    made->SetActive(node.active);
    // For a nested template, components and children come from that template's root, while name,
    // layer, transform and active flag stay those of the placing node.
    if (node.instanceOf)
      Content(made, node.instanceOf->Root(), *node.instanceOf, made);  // its references start at its own root
    else
      Content(made, node, owner, instanceRoot);
    return made;
  }

  std::vector<Pending> pending;
  SceneNode* top = nullptr;  // the root, as soon as it exists

 private:
  void Content(SceneNode* made, const TemplateNode& content, const Template& owner, SceneNode* instanceRoot) {
    for (const TemplateComponent& c : content.components) {
      std::unique_ptr<Component> component = c.type->CreateComponent();
      component->SetEnabled(c.enabled);
      Component* attached = made->AttachComponent(std::move(component));  // waits in the build scope
      pending.push_back({attached, &c, &owner, instanceRoot});
    }
    for (const TemplateNode& child : content.children) Node(child, owner, made, instanceRoot);
  }

  World& world_;
};

void PointAt(ReadContext& context, const Pending& p) {
  context.MoveTo(p.owner->File(), p.source->jsonPath);
  context.SetTree(p.instanceRoot, p.component->Node());
  context.SetDependencies(const_cast<AssetDependencies*>(&p.owner->Dependencies()));
}

// Reads the component's fields from the template's JSON: the loading check, and each instance's
// values that cannot be copied.
void ReadFields(const Pending& p, const Json& fields, ReadContext& context) {
  PointAt(context, p);
  auto scope = context.Key("fields");
  p.source->type->ReadFields(p.source->type->SelfOf(*p.component), fields, context);
}

// The first instance of a component reads what copies as it reads into a model kept with the
// template; the others copy from it, which is what reading the same JSON again would give
// without parsing numbers, normalising asset paths or building curves again.
std::shared_ptr<const PreparedFields> Prepare(const Pending& p) {
  const TypeDescription& type = *p.source->type;
  auto prepared = std::make_shared<PreparedFields>();
  Json copiedJson = Json::object();
  for (const auto& [key, value] : p.source->fields->items()) {
    const FieldDescription* field = type.FindField(key);
    if (field != nullptr && field->Codec().CopyMatchesRead(value)) {
      prepared->copied.push_back(field);
      copiedJson[key] = value;
    } else {
      prepared->perInstance[key] = value;  // an unknown name fails here as it would on reading
    }
  }
  if (!prepared->copied.empty()) {
    prepared->model = type.CreateComponent();
    ReadContext context(p.owner->File(), p.source->jsonPath + "/fields");
    context.SetDependencies(const_cast<AssetDependencies*>(&p.owner->Dependencies()));
    type.ReadFields(type.SelfOf(*prepared->model), copiedJson, context);
  }
  return prepared;
}

void SetFields(const Pending& p, bool fromModel, ReadContext& context) {
  if (p.source->fields == nullptr) return;
  if (!fromModel) return ReadFields(p, *p.source->fields, context);
  if (!p.source->prepared) p.source->prepared = Prepare(p);
  const PreparedFields& prepared = *p.source->prepared;
  const TypeDescription& type = *p.source->type;
  if (!prepared.copied.empty()) {
    void* self = type.SelfOf(*p.component);
    const void* model = type.SelfOf(*prepared.model);
    for (const FieldDescription* field : prepared.copied)
      field->Codec().Copy(field->Address(type.Upcast(self, field->Owner())),
                          field->Address(type.Upcast(model, field->Owner())));
  }
  if (!prepared.perInstance.empty()) ReadFields(p, prepared.perInstance, context);
}

size_t ComponentCount(const TemplateNode& node) {
  const TemplateNode& content = node.instanceOf ? node.instanceOf->Root() : node;
  size_t n = content.components.size();
  for (const TemplateNode& child : content.children) n += ComponentCount(child);
  return n;
}

void Validate(const Pending& p) {
  try {
    p.component->OnCheckContent();
  } catch (const ContentError&) {
    throw;
  } catch (const ContentCheckError& e) {
    throw ContentError(p.owner->File(), p.source->jsonPath + "/fields" + e.JsonPath(), e.Detail());
  } catch (const std::exception& e) {
    throw ContentError(p.owner->File(), p.source->jsonPath,
                       "OnCheckContent of " + p.source->type->Name() + " on '" + Log::PathOf(p.component->Node()) +
                           "' failed: " + e.what());
  }
}

}  // namespace

SceneNode* TemplateBuilder::Build(const Template& source, World& world, SceneNode* parent, const Vec3* position,
                                  const Quat* rotation) {
  return Run(source, world, parent, position, rotation, true);
}

void TemplateBuilder::Check(const Template& source, World& world) { Run(source, world, nullptr, nullptr, nullptr, false); }

SceneNode* TemplateBuilder::Run(const Template& source, World& world, SceneNode* parent, const Vec3* position,
                                const Quat* rotation, bool commit) {
  World::BuildScope scope(world);
  TreeBuilder builder(world);
  builder.pending.reserve(ComponentCount(source.Root()));
  ReadContext context(source.File());  // pointed at each component's fields in turn
  SceneNode* root = nullptr;
  try {
    builder.Node(source.Root(), source, parent, nullptr);
    root = builder.top;
    if (position != nullptr) root->SetPositionAndRotation(*position, rotation != nullptr ? *rotation : Quat::Identity());
    for (const Pending& p : builder.pending) SetFields(p, commit, context);
    for (const Pending& p : builder.pending) Validate(p);
  } catch (...) {
    // Nothing was created: destroying runs no hook, and the scope drops its waiting components.
    if (builder.top != nullptr) world.DestroyNow(builder.top);
    throw;
  }
  if (!commit) {
    world.DestroyNow(root);
    return nullptr;
  }
  scope.Commit();
  return root;
}

}  // namespace Engine
