/*
 * Checks how a renderer's per-object overrides combine with a material that several renderers
 * share. Each test builds renderers in a fresh world, writes through the renderer or the material,
 * then reads back both single lookups and the resolved value set, so a write that leaks to the
 * wrong side shows up. Later tests cover the rules around this: names keep one kind, clones are
 * separate, instancing keys follow mesh and material, and world bounds follow the node.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/render/Material.h"
#include "engine/render/MeshView.h"

using namespace Engine;
using Corvane::Testing::RenderWorldTest;

namespace {

class MaterialTest : public RenderWorldTest {
 protected:
  // The base set-up runs first because MakeRenderer needs its world. The colour has four different
  // channels and the rim range is zero, so an override such as 0.8 or red can't be mistaken for
  // the shared value.
  void SetUp() override {
    RenderWorldTest::SetUp();
    shared = std::make_shared<Material>("Enemy");
    shared->color = Rgba(0.2f, 0.4f, 0.6f, 1.0f);
    shared->rimRange = 0.0f;
    box = Mesh::Primitive(PrimitiveDescription::Box());
  }
  // Every renderer gets its own node but the same box mesh, so two renderers differ only in
  // material and overrides unless a test changes them afterwards. Callers pass a copy of the
  // shared pointer, which leaves the fixture's own reference intact after the move.
  MeshView* MakeRenderer(std::shared_ptr<Material> material) {
    auto* renderer = world.CreateNode("Model")->AddComponent<MeshView>();
    renderer->mesh = box;
    renderer->material = std::move(material);
    return renderer;
  }
  std::shared_ptr<Material> shared;
  std::shared_ptr<const Mesh> box;
};

TEST_F(MaterialTest, OverridesChangeOneObjectAndNeverTheSharedMaterial) {
  MeshView* hit = MakeRenderer(shared);
  MeshView* other = MakeRenderer(shared);

  hit->SetFloat("_RimRange", 0.8f);
  hit->SetColor("_Color", Rgba::Red());
  EXPECT_FLOAT_EQ(hit->GetFloat("_RimRange"), 0.8f);
  EXPECT_EQ(hit->ResolvedValues().color, Rgba::Red());
  EXPECT_FLOAT_EQ(hit->ResolvedValues().rimRange, 0.8f);

  EXPECT_FLOAT_EQ(shared->rimRange, 0.0f);
  EXPECT_EQ(shared->color, Rgba(0.2f, 0.4f, 0.6f, 1.0f));
  // The second renderer has no overrides, so its resolved set must equal the material's exactly;
  // this catches an override stored on the material or in common state.
  EXPECT_EQ(other->ResolvedValues(), shared->Values());

  // Not overridden: the shared value shows through, and follows later changes to it.
  shared->emission = Rgba::Blue();
  EXPECT_EQ(hit->GetColor("_Emission"), Rgba::Blue());
  EXPECT_EQ(hit->ResolvedValues().emission, Rgba::Blue());

  hit->ClearPropertyOverrides();
  EXPECT_EQ(hit->ResolvedValues(), shared->Values());
}

TEST_F(MaterialTest, RenderersAreFoundThroughTheMaterialPropertyInterface) {
  // How animation clips and tweens reach a renderer: by interface, on the node.
  MeshView* renderer = MakeRenderer(shared);
  auto* properties = renderer->Node()->GetComponent<IMaterialProperties>();
  // The cast matters: an interface base may sit at a different address inside the object, so both
  // sides are compared as the same pointer type.
  ASSERT_EQ(properties, static_cast<IMaterialProperties*>(renderer));
  properties->SetFloat("_RimRange", 0.5f);
  EXPECT_FLOAT_EQ(renderer->ResolvedValues().rimRange, 0.5f);
  EXPECT_FLOAT_EQ(shared->rimRange, 0.0f);
}

TEST_F(MaterialTest, NamesKeepTheirKind) {
  MeshView* renderer = MakeRenderer(shared);
  EXPECT_THROW(renderer->SetFloat("_Color", 1.0f), ArgumentError);
  EXPECT_THROW(renderer->SetColor("_RimRange", Rgba::Red()), ArgumentError);
  EXPECT_THROW(shared->SetFloat("_RimColor", 1.0f), ArgumentError);

  // A property beyond the built-in ones takes the kind it was first given, on either side.
  shared->SetFloat("_Cutoff", 0.5f);
  // The material has already made this name a float, so the renderer must consult the material's
  // kinds as well as its own before accepting an override.
  EXPECT_THROW(renderer->SetColor("_Cutoff", Rgba::Red()), ArgumentError);
  renderer->SetColor("_Tint", Rgba::Green());
  // Here the name exists only among the overrides, so the first override alone fixes the kind.
  EXPECT_THROW(renderer->SetFloat("_Tint", 1.0f), ArgumentError);
  EXPECT_FALSE(renderer->PropertyOverrides().Find("_Cutoff")) << "a refused override is not kept";
}

TEST_F(MaterialTest, LookupsFallBackFromOverrideToMaterialToZero) {
  MeshView* renderer = MakeRenderer(shared);
  shared->SetFloat("_Cutoff", 0.25f);
  EXPECT_TRUE(renderer->HasProperty("_Cutoff"));
  EXPECT_FLOAT_EQ(renderer->GetFloat("_Cutoff"), 0.25f);
  renderer->SetFloat("_Cutoff", 0.75f);
  EXPECT_FLOAT_EQ(renderer->GetFloat("_Cutoff"), 0.75f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Cutoff"), 0.25f);

  EXPECT_FALSE(renderer->HasProperty("_Unknown"));
  EXPECT_FLOAT_EQ(renderer->GetFloat("_Unknown"), 0.0f);
  EXPECT_EQ(renderer->GetColor("_Unknown"), Rgba::Clear());

  // A renderer without a material is a valid state: even built-in names are then reported as
  // missing, and reads give zero instead of failing.
  renderer->material = nullptr;
  EXPECT_FALSE(renderer->HasProperty("_Color"));
  EXPECT_FLOAT_EQ(renderer->GetFloat("_RimRange"), 0.0f);
}

TEST_F(MaterialTest, EmissionColorIsAnotherNameForEmission) {
  shared->SetColor("_EmissionColor", Rgba::Green());
  EXPECT_EQ(shared->emission, Rgba::Green());
  MeshView* renderer = MakeRenderer(shared);
  renderer->SetColor("_Emission", Rgba::Red());
  EXPECT_EQ(renderer->GetColor("_EmissionColor"), Rgba::Red());
  // Both spellings must lead to one stored entry. Two entries could hold different colours for the
  // same property.
  EXPECT_EQ(renderer->PropertyOverrides().Entries().size(), 1u);
}

TEST_F(MaterialTest, PropertyBlocksCopyOutAndBackIn) {
  MeshView* renderer = MakeRenderer(shared);
  MaterialOverrides block;
  renderer->GetPropertyBlock(block);
  block.SetFloat("_RimRange", 0.3f);
  EXPECT_FALSE(renderer->HasPropertyOverrides()) << "a copy until handed back";
  renderer->SetPropertyBlock(block);
  EXPECT_FLOAT_EQ(renderer->ResolvedValues().rimRange, 0.3f);
}

TEST_F(MaterialTest, CloneIsIndependentWithItsOwnIdentity) {
  shared->SetFloat("_Cutoff", 0.5f);
  shared->blendMode = BlendMode::Transparent;
  auto copy = shared->Clone();
  EXPECT_NE(copy->Id(), shared->Id());
  EXPECT_EQ(copy->Values(), shared->Values());
  EXPECT_TRUE(copy->IsTransparent());
  // The added property has to be copied as well as the built-in fields, which the comparison of
  // values and the blend mode check cover.
  EXPECT_FLOAT_EQ(copy->GetFloat("_Cutoff"), 0.5f);
  copy->color = Rgba::Black();
  EXPECT_NE(shared->color, Rgba::Black());
}

TEST_F(MaterialTest, InstancingKeyGroupsBySharedMeshAndMaterial) {
  MeshView* a = MakeRenderer(shared);
  MeshView* b = MakeRenderer(shared);
  MeshView* otherMaterial = MakeRenderer(shared->Clone());
  MeshView* otherMesh = MakeRenderer(shared);
  otherMesh->mesh = Mesh::Primitive(PrimitiveDescription::Sphere());

  b->SetColor("_Color", Rgba::Red());  // overrides travel per instance; they do not split a batch
  EXPECT_NE(a->InstancingKey(), 0u);
  EXPECT_EQ(a->InstancingKey(), b->InstancingKey());
  EXPECT_NE(a->InstancingKey(), otherMaterial->InstancingKey());
  EXPECT_NE(a->InstancingKey(), otherMesh->InstancingKey());
  otherMesh->mesh = nullptr;
  // Zero is the key of a renderer with nothing to draw, which is why a usable one must have a
  // nonzero key.
  EXPECT_EQ(otherMesh->InstancingKey(), 0u);
}

TEST_F(MaterialTest, WorldBoundsFollowTheNode) {
  MeshView* renderer = MakeRenderer(shared);
  renderer->mesh = Mesh::Primitive(PrimitiveDescription::Box({2, 1, 1}));
  renderer->Node()->SetPosition({5, 0, 0});
  renderer->Node()->SetEulerAngles({0, 90, 0});  // the long side turns onto z
  Box3 bounds = renderer->WorldBounds();
  Corvane::Testing::ExpectVecNear(bounds.center, {5, 0, 0});
  // Half of {2, 1, 1} is {1, 0.5, 0.5}; a quarter turn about y swaps the x and z halves, giving
  // {0.5, 0.5, 1}.
  Corvane::Testing::ExpectVecNear(bounds.extents, {0.5f, 0.5f, 1.0f});
}

}  // namespace
