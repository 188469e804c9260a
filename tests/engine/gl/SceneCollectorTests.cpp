// What the renderer gathers for a camera before drawing: batches, culling, sorting, blob shadows
// and trail ribbons. No GL needed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneNode.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"
#include "engine/render/gl/SceneCollector.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class SceneCollectorTest : public Corvane::Testing::WorldTest {
 protected:
  SceneCollectorTest() {
    camera = world.CreateNode("Camera")->AddComponent<Camera>();
    camera->Node()->SetPosition({0, 0, -10});
  }

  MeshView* Add(const Vec3& position, std::shared_ptr<Material> material,
                    std::shared_ptr<const Mesh> mesh = Mesh::Primitive(PrimitiveDescription::Box())) {
    auto* r = world.CreateNode("Mesh")->AddComponent<MeshView>();
    r->Node()->SetPosition(position);
    r->material = std::move(material);
    r->mesh = std::move(mesh);
    return r;
  }

  const CollectedScene& Collect() {
    collector.Collect(RenderSystem::For(world), *camera, scene);
    return scene;
  }

  Camera* camera;
  std::shared_ptr<Material> white = std::make_shared<Material>("white");
  SceneCollector collector;
  CollectedScene scene;
};

TEST_F(SceneCollectorTest, RenderersSharingMeshAndMaterialBecomeOneInstancedBatch) {
  auto red = std::make_shared<Material>("red");
  for (int i = 0; i < 50; ++i) Add({0.5f * static_cast<float>(i % 10) - 2.5f, 0.5f * static_cast<float>(i / 10), 0}, white);
  MeshView* tinted = Add({0, -2, 0}, white);
  tinted->SetColor("_Color", Rgba::Green());
  Add({0, -3, 0}, red);
  Add({0, -4, 0}, white, Mesh::Primitive(PrimitiveDescription::Sphere()));

  Collect();
  ASSERT_EQ(scene.opaque.size(), 3u);
  int total = 0;
  for (const MeshBatch& b : scene.opaque) total += b.instanceCount;
  EXPECT_EQ(total, 53);
  auto shared = std::find_if(scene.opaque.begin(), scene.opaque.end(), [](const MeshBatch& b) { return b.instanceCount == 51; });
  ASSERT_NE(shared, scene.opaque.end());
  // The tinted one rides along with its own colour.
  int green = 0;
  for (int i = 0; i < shared->instanceCount; ++i)
    if (scene.instances[shared->firstInstance + static_cast<size_t>(i)].color == Rgba::Green()) ++green;
  EXPECT_EQ(green, 1);
}

TEST_F(SceneCollectorTest, OnlyWhatTheCameraCanSeeIsGathered) {
  Add({0, 0, 0}, white);
  Add({0, 0, -20}, white);  // behind the camera
  Add({500, 0, 0}, white);  // far off to the side
  Add({0, 0, 2000}, white);  // past the far plane
  Add({0, 1, 0}, white)->visible = false;
  Add({0, 2, 0}, white)->Node()->SetLayer(5);
  camera->cullingMask = LayerSet::All().Without(5);

  Collect();
  ASSERT_EQ(scene.opaque.size(), 1u);
  EXPECT_EQ(scene.opaque[0].instanceCount, 1);
  EXPECT_EQ(scene.culled, 3);
}

TEST_F(SceneCollectorTest, TransparentObjectsComeBackToFront) {
  auto glass = std::make_shared<Material>("glass");
  glass->blendMode = BlendMode::Transparent;
  auto glow = std::make_shared<Material>("glow");
  glow->blendMode = BlendMode::Additive;
  Add({0, 0, 5}, glass);
  Add({0, 0, 15}, glass);
  Add({0, 0, 10}, glow);
  Add({0, 0, 12}, glass);

  Collect();
  EXPECT_TRUE(scene.opaque.empty());
  // 15 and 12 share a key and are neighbours: one batch; then the glow; then the nearest glass.
  ASSERT_EQ(scene.blended.size(), 3u);
  EXPECT_EQ(scene.blended[0].instanceCount, 2);
  EXPECT_EQ(scene.blended[1].material, glow.get());
  std::vector<float> order;
  for (const MeshInstance& m : scene.instances) order.push_back(m.model[14]);
  EXPECT_EQ(order, (std::vector<float>{15, 12, 10, 5}));
}

TEST_F(SceneCollectorTest, BlobShadowsFallUnderPlausibleCastersAwayFromTheLight) {
  auto* sun = world.CreateNode("Sun")->AddComponent<DirectionalLight>();
  sun->Node()->SetRotation(Quat::Facing(Vec3(1, -1, 0).Normalized()));
  auto glass = std::make_shared<Material>("glass");
  glass->blendMode = BlendMode::Transparent;

  Add({0, 2, 0}, white);                                                          // casts
  Add({0, 0, 0}, white, Mesh::Primitive(PrimitiveDescription::Plane({20, 20})));  // the ground: too big and flat
  Add({3, 1, 0}, glass);                                                          // see-through
  Add({-3, 1, 0}, white)->castShadows = false;
  Add({0, 8, 20}, white);                                                         // too high up
  Add({-3, -2, 0}, white);                                                        // under the ground

  Collect();
  ASSERT_EQ(scene.blobs.size(), 1u);
  const BlobInstance& blob = scene.blobs[0];
  // Centre 2 above the ground, light coming down at 45 degrees along +x: 2 over on +x.
  EXPECT_NEAR(blob.center.x, 2.0f, 1e-4f);
  EXPECT_NEAR(blob.center.y, 0.01f, 1e-4f);
  EXPECT_NEAR(blob.radius, 0.55f, 1e-4f);
  EXPECT_NEAR(blob.strength, 1.0f - 1.5f / 6.0f, 1e-4f);  // its bottom is 1.5 up
}

TEST_F(SceneCollectorTest, TrailsBecomeCameraFacingRibbonsOfTheirWidth) {
  auto* trail = world.CreateNode("Trail")->AddComponent<Trail>();
  trail->material = white;
  trail->widthMultiplier = 0.5f;
  for (int i = 0; i < 5; ++i) {
    trail->Node()->SetPosition({static_cast<float>(i), 0, 0});
    world.Step(FRAME);
  }

  Collect();
  ASSERT_EQ(scene.ribbonBatches.size(), 1u);
  // Five points dropped, the head is the last of them: five pairs, four segments.
  ASSERT_EQ(scene.ribbonVertices.size(), 10u);
  EXPECT_EQ(scene.ribbonBatches[0].indexCount, 24);
  for (size_t i = 0; i < scene.ribbonVertices.size(); i += 2) {
    Vec3 across = scene.ribbonVertices[i + 1].position - scene.ribbonVertices[i].position;
    EXPECT_NEAR(across.Length(), 0.5f, 1e-3f);
    EXPECT_NEAR(Vec3::Dot(across.Normalized(), Vec3::Right()), 0.0f, 0.05f);  // across the motion
    EXPECT_NEAR(across.z, 0.0f, 0.1f);                                         // and facing the camera
  }
}

}  // namespace
