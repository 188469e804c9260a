// The 3D side of the renderer, checked on the pixels it draws: a known scene renders to the
// colours the shading model gives at sample points.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"

using namespace Engine;
using Corvane::Testing::Brightness;
using Corvane::Testing::ExpectColorNear;
using Corvane::Testing::GlTest;

namespace {

constexpr Rgba BACKGROUND{0.1f, 0.1f, 0.2f, 1.0f};

class SceneRenderingTest : public GlTest {};

// One scene, one frame, several materials: what each should look like follows from the shading
// model. The light travels along +z, straight onto faces that look at the camera.
TEST_F(SceneRenderingTest, MaterialsShadeAsTheLightingModelSays) {
  Camera* camera = MakeCamera({0, 0, -10}, BACKGROUND);
  MakeLight(Quat::Identity(), 0.5f);
  RenderSystem::For(world).SetAmbientColor({0.2f, 0.2f, 0.2f, 1.0f});
  RenderSystem::For(world).SetFog({true, {0.6f, 0.7f, 0.8f, 1.0f}, 30.0f, 40.0f});

  MakeMesh(PrimitiveDescription::Box({2, 2, 2}), {-1.5f, 2.0f, 0}, MakeMaterial({1.0f, 0.5f, 0.25f, 1.0f}));
  auto glow = MakeMaterial({0.0f, 0.2f, 0.0f, 1.0f}, BlendMode::Opaque, true);
  glow->emission = {0.0f, 0.5f, 0.0f, 1.0f};
  MakeMesh(PrimitiveDescription::Sphere(1.0f), {1.5f, 2.0f, 0}, glow);
  MakeMesh(PrimitiveDescription::Quad({2, 2}), {-1.5f, -2.0f, 0}, MakeMaterial({1, 0, 0, 0.5f}, BlendMode::Transparent, true));
  auto flash = MakeMaterial({0.2f, 0.2f, 0.2f, 1.0f});
  flash->rimColor = {1.0f, 1.0f, 1.0f, 1.0f};
  MeshView* flashed = MakeMesh(PrimitiveDescription::Box({2, 2, 2}), {1.5f, -2.0f, 0}, flash);
  flashed->SetFloat("_RimRange", 3.0f);
  MakeMesh(PrimitiveDescription::Box({4, 4, 4}), {-15, -30, 60}, MakeMaterial(Rgba::Red()));

  Shoot();
  // Lit face: base * (ambient 0.2 + light 0.5 * N.L 1).
  ExpectColorNear(At(*camera, {-1.5f, 2.0f, -1.0f}), {0.7f, 0.35f, 0.175f, 1});
  // Unlit: colour plus emission.
  ExpectColorNear(At(*camera, {1.5f, 2.0f, -1.0f}), {0.0f, 0.7f, 0.0f, 1});
  // Half-transparent red over the background.
  ExpectColorNear(At(*camera, {-1.5f, -2.0f, 0.0f}), {0.55f, 0.05f, 0.1f, 1});
  // A rim range of 3 reaches the whole face: (edge + 3 - 1) / 3 of the rim colour, edge being
  // 1 - N.V there, added to the lit 0.2 * 0.7. The value is this object's alone.
  const Vec3 face{1.5f, -2.0f, -1.0f};
  float edge = 1.0f - Vec3::Dot(Vec3::Back(), (camera->Node()->Position() - face).Normalized());
  float rimLit = 0.14f + (edge + 2.0f) / 3.0f;
  ExpectColorNear(At(*camera, face), {rimLit, rimLit, rimLit, 1});
  EXPECT_EQ(flash->rimRange, 0.0f);
  // Past the fog's end only the fog colour is left.
  ExpectColorNear(At(*camera, {-15, -30, 58}), {0.6f, 0.7f, 0.8f, 1});
  // Nothing there: the camera's background.
  ExpectColorNear(At(*camera, {0, 0, 5}), BACKGROUND);
}

TEST_F(SceneRenderingTest, ShadowCastersDarkenTheGroundAwayFromTheLight) {
  Camera* camera = MakeCamera({0, 12, 0}, BACKGROUND);
  camera->Node()->LookAt({0, 0, 0}, Vec3::Forward());
  MakeLight(Quat::Facing(Vec3(1, -1, 0).Normalized()), 1.0f);
  MakeMesh(PrimitiveDescription::Plane({20, 20}), {0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f, 1}));
  MakeMesh(PrimitiveDescription::Box({1, 1, 1}), {0, 2, 0}, MakeMaterial(Rgba::Blue()));

  Shoot();
  // The light comes down at 45 degrees towards +x: the disc lies 2 units (the caster's height)
  // over on +x. The ground itself (too big, too flat) casts none.
  float shadowed = Brightness(At(*camera, {2, 0, 0}));
  float open = Brightness(At(*camera, {-2, 0, 0}));
  EXPECT_GT(open, 0.3f);
  EXPECT_LT(shadowed, open * 0.8f);
  EXPECT_EQ(Renderer().LastFrameStats().blobShadows, 1);
}

TEST_F(SceneRenderingTest, ParticlesAndTrailsDrawWhereTheyAre) {
  Camera* camera = MakeCamera({0, 0, -10}, BACKGROUND);

  auto* particles = world.CreateNode("Sparks")->AddComponent<ParticleEmitter>();
  particles->Node()->SetPosition({-2, 2, 0});
  particles->main.launchSpeed = 0.0f;
  particles->main.launchSize = 2.0f;
  particles->main.lifespan = 10.0f;
  particles->emission.ratePerSecond = 0.0f;
  particles->emission.bursts = {{0.0f, 1}};
  particles->shape.enabled = false;
  particles->renderer.material = MakeMaterial({1.0f, 0.5f, 0.0f, 1.0f}, BlendMode::Additive);
  particles->Play();

  auto* trail = world.CreateNode("Trail")->AddComponent<Trail>();
  trail->material = MakeMaterial({0.0f, 1.0f, 0.0f, 1.0f}, BlendMode::Transparent);
  trail->widthMultiplier = 1.0f;
  trail->time = 10.0f;
  trail->Node()->SetPosition({-3, -2, 0});
  for (int i = 0; i <= 12; ++i) {
    trail->Node()->SetPosition({-3.0f + 0.5f * static_cast<float>(i), -2.0f, 0.0f});
    world.Step(FRAME);
  }

  Shoot();
  // Additive orange at the spot's centre, over the background.
  ExpectColorNear(At(*camera, {-2, 2, 0}), {1.0f, 0.6f, 0.2f, 1}, 0.06f);
  // The ribbon runs through every point the node passed.
  for (float x : {-2.5f, 0.0f, 2.5f}) {
    SCOPED_TRACE(x);
    ExpectColorNear(At(*camera, {x, -2.0f, 0.0f}), {0, 1, 0, 1});
  }
  ExpectColorNear(At(*camera, {0.0f, -3.0f, 0.0f}), BACKGROUND);
}

TEST_F(SceneRenderingTest, RepeatedMeshesAreDrawnInOneInstancedCall) {
  MakeCamera({0, 0, -30}, BACKGROUND);
  auto material = MakeMaterial(Rgba::White());
  auto other = MakeMaterial(Rgba::Green());
  for (int i = 0; i < 300; ++i)
    MakeMesh(PrimitiveDescription::Sphere(0.2f), {0.8f * static_cast<float>(i % 20) - 8.0f, 0.8f * static_cast<float>(i / 20) - 6.0f, 0}, material);
  MakeMesh(PrimitiveDescription::Sphere(0.2f), {0, 9, 0}, other);
  MakeMesh(PrimitiveDescription::Sphere(0.2f), {0, 100, 0}, other);  // out of sight

  Shoot();
  const RenderStats& stats = Renderer().LastFrameStats();
  EXPECT_EQ(stats.meshInstances, 301);
  EXPECT_EQ(stats.culled, 1);
  // One call per mesh + material, and one for all the blob shadows.
  EXPECT_EQ(stats.drawCalls, 3);
}

TEST_F(SceneRenderingTest, CamerasDrawOnlyTheirOwnRectangle) {
  Camera* left = MakeCamera({0, 0, -10}, {0.9f, 0.1f, 0.1f, 1});
  left->rect = {0.0f, 0.0f, 0.5f, 1.0f};
  Camera* right = MakeCamera({0, 0, -10}, {0.1f, 0.9f, 0.1f, 1});
  right->isMain = false;
  right->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  right->depth = 1.0f;

  Shoot();
  ExpectColorNear(At(20, 160), {0.9f, 0.1f, 0.1f, 1});
  ExpectColorNear(At(160, 160), {0.1f, 0.9f, 0.1f, 1});
}

}  // namespace
