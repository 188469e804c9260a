/*
 * Checks the per-world RenderSystem: which components it lists, which light it picks, which fog it
 * accepts and what its back end sees each frame. Components enter and leave its lists through
 * enabling, node activity and destruction, with no explicit registration in the tests. Time moves
 * only when a test steps frames, so counts and playback times can be stated exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"

using namespace Engine;
using Corvane::Testing::ExpectVecNear;
using Corvane::Testing::RenderWorldTest;

namespace {

class RenderSystemTest : public RenderWorldTest {
 protected:
  RenderSystem& System() { return RenderSystem::For(world); }
  std::vector<MeshView*> SortedRenderers() {
    // Works on a copy, so sorting does not disturb the system's own list.
    std::vector<MeshView*> list = System().MeshViews();
    // Sorting by address has no meaning of its own; it only makes the comparison independent of
    // registry order.
    std::sort(list.begin(), list.end());
    return list;
  }
  // Takes the list by value, which lets callers pass a braced list and leaves a named vector such
  // as r in its own order.
  static std::vector<MeshView*> Sorted(std::vector<MeshView*> list) {
    std::sort(list.begin(), list.end());
    return list;
  }
};

TEST_F(RenderSystemTest, RegistriesHoldExactlyTheActiveAndEnabledComponents) {
  std::vector<MeshView*> r;
  for (int i = 0; i < 4; ++i) r.push_back(world.CreateNode("R")->AddComponent<MeshView>());
  EXPECT_EQ(SortedRenderers(), Sorted(r));

  // Removing from the front moves the last entry into its slot; removing that one next must
  // still find it.
  r[0]->SetEnabled(false);
  // From {0, 1, 2, 3} the first removal leaves {3, 1, 2}, so r[3] now has to be found in slot 0
  // instead of slot 3.
  r[3]->SetEnabled(false);
  EXPECT_EQ(SortedRenderers(), Sorted({r[1], r[2]}));

  // Deactivating the node must take the component out just as disabling the component does, though
  // the component itself stays enabled.
  r[1]->Node()->SetActive(false);
  EXPECT_EQ(SortedRenderers(), Sorted({r[2]}));
  r[0]->SetEnabled(true);
  r[1]->Node()->SetActive(true);
  EXPECT_EQ(SortedRenderers(), Sorted({r[0], r[1], r[2]}));

  // Destroy takes effect at the end of a frame, so one frame has to run before the list is
  // checked.
  world.Destroy(r[2]->Node());
  world.DestroyNow(r[0]);
  Frames(1);
  EXPECT_EQ(SortedRenderers(), Sorted({r[1]}));
}

TEST_F(RenderSystemTest, EveryKindRegistersAndLeavesWithItsNode) {
  SceneNode* node = world.CreateNode("Everything");
  node->AddComponent<MeshView>();
  node->AddComponent<Trail>();
  node->AddComponent<ParticleEmitter>();
  node->AddComponent<DirectionalLight>();
  EXPECT_EQ(System().MeshViews().size(), 1u);
  EXPECT_EQ(System().Trails().size(), 1u);
  EXPECT_EQ(System().ParticleEmitters().size(), 1u);
  EXPECT_EQ(System().Lights().size(), 1u);
  world.Destroy(node);
  Frames(1);
  EXPECT_TRUE(System().MeshViews().empty());
  EXPECT_TRUE(System().Trails().empty());
  EXPECT_TRUE(System().ParticleEmitters().empty());
  EXPECT_TRUE(System().Lights().empty());
}

TEST_F(RenderSystemTest, MainLightIsTheBrightestAndShinesAlongItsNode) {
  EXPECT_EQ(System().MainLight(), nullptr);
  auto* dim = world.CreateNode("Dim")->AddComponent<DirectionalLight>();
  auto* sun = world.CreateNode("Sun")->AddComponent<DirectionalLight>();
  auto* equal = world.CreateNode("Equal")->AddComponent<DirectionalLight>();
  dim->intensity = 0.5f;
  sun->intensity = 1.5f;
  equal->intensity = 1.5f;
  // sun and equal tie at 1.5, and the one enabled first wins. Once sun is disabled below, equal
  // takes over.
  EXPECT_EQ(System().MainLight(), sun);
  // A quarter turn about x swings the node's forward from +z to straight down.
  sun->Node()->SetEulerAngles({90, 0, 0});
  ExpectVecNear(sun->Direction(), {0, -1, 0});
  sun->SetEnabled(false);
  EXPECT_EQ(System().MainLight(), equal);
  EXPECT_EQ(System().Lights(), (std::vector<DirectionalLight*>{dim, equal})) << "enabling order kept";
}

TEST_F(RenderSystemTest, FogMustEndBeyondItsStart) {
  FogSettings fog;
  fog.enabled = true;
  fog.start = 20;
  fog.end = 10;
  // The range is checked when the settings are handed over, not when fog is drawn: 20 to 10
  // throws, 20 to 80 is accepted.
  EXPECT_THROW(System().SetFog(fog), ArgumentOutOfRangeError);
  fog.end = 80;
  System().SetFog(fog);
  EXPECT_EQ(System().Fog(), fog);
}

// The back end draws what this frame simulated: particles and trails are up to date.
class SnapshotBackend : public IRenderBackend {
 public:
  // One entry per rendered frame; -1 marks a frame with nothing registered, which a count of 0
  // could not be told apart from.
  std::vector<int> particleCounts;
  std::vector<int> trailCounts;
  void RenderFrame(const RenderSystem& scene) override {
    particleCounts.push_back(scene.ParticleEmitters().empty() ? -1 : scene.ParticleEmitters()[0]->ParticleCount());
    trailCounts.push_back(scene.Trails().empty() ? -1 : scene.Trails()[0]->PositionCount());
  }
  void RenderCamera(const RenderSystem&, const Camera&) override {}
};

TEST_F(RenderSystemTest, BackEndSeesTheFrameAfterSimulation) {
  SceneNode* node = world.CreateNode("Effect");
  // Kept inactive while the components are set up, so the emitter first runs with the burst below
  // and not with its default emission.
  node->SetActive(false);
  auto* ps = node->AddComponent<ParticleEmitter>();
  // With no steady emission, the burst of 5 at time zero is the only source of particles.
  ps->emission.ratePerSecond = 0.0f;
  ps->emission.bursts = {{0.0f, 5}};
  node->AddComponent<Trail>();
  node->SetActive(true);

  SnapshotBackend backend;
  System().SetBackend(&backend);
  Frames(2);
  // The back end lives on this test's stack and is held by pointer, so it is detached before it
  // goes out of scope.
  System().SetBackend(nullptr);
  // The burst already shows in the first frame and is not repeated in the second. The node never
  // moves, so its trail stays at one point.
  EXPECT_EQ(backend.particleCounts, (std::vector<int>{5, 5}));
  EXPECT_EQ(backend.trailCounts, (std::vector<int>{1, 1}));
}

TEST_F(RenderSystemTest, PausedGameTimeFreezesEffects) {
  SceneNode* node = world.CreateNode("Effect");
  auto* ps = node->AddComponent<ParticleEmitter>();
  Seconds(0.5f);
  int count = ps->ParticleCount();
  // Without live particles the comparison after the pause would prove nothing.
  ASSERT_GT(count, 0);
  Time::SetTimeScale(0.0f);
  // Still steps 120 frames, but at a time scale of zero they add no game time, so playback stays
  // at 0.5.
  Seconds(1.0f);
  EXPECT_EQ(ps->ParticleCount(), count);
  EXPECT_FLOAT_EQ(ps->PlaybackTime(), 0.5f);
}

}  // namespace
